#pragma once
// Marking other entities' staged registers (the QVL_CAD_ tables) for re-sending in a month, the
// list of the marked rows and the row picker's search: what the selection window
// (TFrmRelacionaReenvio) and its picker (TFrmQvlCad) run, and zovran-cli with them.
//
// A table name reaches a statement only when it is one of the nine staging tables; a picker's
// column only when the catalogue lists it for that table, and then quoted as an identifier; every
// value is bound. Each mark is its own statement, committed at once; one that would touch more
// than one row changes nothing.
#include "platform/db/Connection.h"
#include "platform/db/Row.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::incorporation {

// The register types of the selection window (COMBOTIPO) by item index: "CADASTRO DE
// FORNECEDORES" (QVL_CAD_FORNECEDOR) .. "ADITAMENTOS DE CONVÊNIO" (QVL_CAD_ADCONVENIO).
const QStringList& itensTipoReenvio();
// The staging table of a type item (0 .. 8); empty out of range.
QString tabelaTipoReenvio(int tipo);
// Whether a name is one of the nine staging tables.
bool tabelaReenvioValida(const QString& tabela);
// The selection window's months: "Janeiro" .. "Dezembro", "Encerramento" (month codes "01" .. "13").
const QStringList& itensMesSelecao();

// The rows of a table marked for the month code, of every entity and exercise, by EXERC, MES.
std::vector<db::Row> registrosMarcados(db::Connection& cn, const QString& tabela, const QString& mes);
// The picker's search columns: the table's columns in the catalogue (trimmed), without REENVIO,
// MES, EXERC, ENTIDADE_ZOVRAN and OPERACAO, by name.
QStringList camposPesquisa(db::Connection& cn, const QString& tabela);
// The picker's rows: with a column and a non-blank text, those whose value in the column contains
// the text; otherwise every row of the table; by EXERC, MES. A column the table does not have
// fails with std::invalid_argument.
std::vector<db::Row> localizaRegistros(db::Connection& cn, const QString& tabela, const QString& campo = {},
                                       const QString& texto = {});

// Sets (mes given) or clears (mes empty) the mark of the row CODIGO. True when exactly that row
// changed; a CODIGO that names no row, or more than one, changes nothing.
bool marcaReenvio(db::Connection& cn, const QString& tabela, int codigo, const QString& mes);

}  // namespace zovran::incorporation
