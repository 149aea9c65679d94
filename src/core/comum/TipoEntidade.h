#pragma once
// The type of an entity (`TABEMPRESA.TIPO`, CHAR(2): 1 = city hall, 8 = a body that reports by
// semester, ...). Installations write it as "1", "01" or " 1"; every query and check that asks
// for an entity's type goes through these, so that all of them read the number the same way and
// none fails on a text that is not a number (such a text is no type at all).
#include <QString>

namespace zovran::comum {

inline constexpr int kTipoPrefeitura = 1;

// "<coluna> is of type n", as an SQL condition in parentheses. `n` is the program's own constant,
// written into the text; no outside value goes into it.
QString sqlEntidadeDoTipo(const QString& coluna, int n);
// "<coluna> is a type other than n": a null type is neither of type n nor of another type, as
// SQL's own comparison gives it.
QString sqlEntidadeForaDoTipo(const QString& coluna, int n);
// The same rule for a type already read: "01", " 1" and "1" are type 1; "X" and null are no type.
bool entidadeDoTipo(const QString& tipo, int n);

}  // namespace zovran::comum
