#pragma once
// Validity of the Brazilian taxpayer numbers typed in the fund forms.
#include <QString>

namespace zovran::conciliacao {

// A CNPJ: only digits, blanks, ".", "/", "-" and "_"; 14 digits, not all the same; both check
// digits by the published rule (weights 5..2,9..2 and 6..2,9..2, modulus 11).
bool cnpjValido(const QString& texto);
// A CPF: the same characters; 11 digits, not all the same; both check digits (weights 10..2 and
// 11..2, modulus 11).
bool cpfValido(const QString& texto);

}  // namespace zovran::conciliacao
