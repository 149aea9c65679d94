#pragma once
// The city hall's own registers marked for re-sending in a month: the lists of the re-send window,
// the marking of one row or of a whole register and the removal of marks.
//
// A mark is two columns of the register's table: REENVIO, the month number as the monthly
// cadastros file reads it ("3" for March), and TIPOREENVIO, 'INCLUSAO' or 'ALTERACAO'. A row
// carries at most one mark: marking it again overwrites month and status. Every operation is one
// statement in a transaction of its own; keys, month and status reach it as bound parameters.
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace zovran::cadastros {

// The register types of the window, by item index.
enum TipoCadastro {
    REENVIO_FORNECEDORES = 0,
    REENVIO_CONTRATOS,
    REENVIO_CONVENIOS,
    REENVIO_APLICACAO,
    REENVIO_BANCARIO,
    REENVIO_EMPENHOS,
    REENVIO_ADIT_CONTRATO,
    REENVIO_ADIT_CONVENIO
};
inline constexpr int kTiposReenvio = 8;

// What the window and the command line show of a type.
struct DescricaoReenvio {
    QString item;             // "CADASTRO DE FORNECEDORES"
    QString pergunta;         // the question before marking the whole register (the status follows)
    QStringList chavesLista;  // the key columns of a listed row, in the order of the key parameters
    QStringList titulos;      // column titles of the list, one per listed column
};

// The eight types in item order.
const std::array<DescricaoReenvio, kTiposReenvio>& tiposReenvio();
bool tipoValido(int tipo);

// The status words stored in TIPOREENVIO and their displayed texts, by the status list's index
// (0 inclusion, 1 alteration); empty for any other index.
QString statusReenvio(int indice);
QString textoStatusReenvio(int indice);

// "3" for month 3: the stored form of a month 1..12; empty for any other.
QString mesReenvio(int mes);

// The list of a type for a month: its rows marked for that month, in the type's order.
struct ConsultaReenvio {
    QString sql;
    db::Params params;
};
ConsultaReenvio listaReenvio(int tipo, int mes);

// The status bar's text for a list of n rows.
QString textoContagemReenvio(int n);

// The key of one row, as bound parameters in the order of the type's key (supplier code as a
// number, amendment dates as dates, every other key as text). Built from texts (a row of the list,
// a lookup's row, the command line): false when a text does not convert (a supplier code that is
// no number, a date that is neither "YYYY-MM-DD" nor "DD/MM/YYYY") or the count is wrong.
bool chaveReenvio(int tipo, const QStringList& textos, db::Params& chave);

// Marks the rows that the type's whole-register rule names (every row; for commitments those that
// the monthly file may carry). Returns the rows changed. A type, month or status out of range
// changes nothing (0), here and in the operations below.
std::int64_t marcaTodos(db::Connection& cn, int tipo, int mes, const QString& status);
// Marks the row of the key. Returns the rows changed (0 when the key names none).
std::int64_t marcaRegistro(db::Connection& cn, int tipo, int mes, const QString& status, const db::Params& chave);
// Clears the mark of the row of the key.
std::int64_t removeRegistro(db::Connection& cn, int tipo, const db::Params& chave);
// Clears every mark of the type, of every month.
std::int64_t removeTodos(db::Connection& cn, int tipo);

}  // namespace zovran::cadastros
