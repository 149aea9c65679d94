#pragma once
// The re-send marks of the planning registers (TFrmCadPlanej): REENVIO = 'S' with TIPOREENVIO "I"
// (inclusion) or "A" (alteration) on programs, actions and acts; goals carry REENVIO alone. The
// register's re-send run reads them. Each register kind is one row of a table (its table, key
// columns, list of marked records and whole-table question); the statements are built from it.
//
// Marking and unmarking run in a transaction of their own, committed at once; key values are
// bound. Marking or unmarking every record reaches every row of the table, also rows the PPA does
// not use (the list shows only those it uses).
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::planning {

// Items of the window's type combo, index 0 to 3.
enum class TipoCadastro { Programas = 0, Acoes = 1, Legislacao = 2, Indicadores = 3 };
inline constexpr int kTiposCadastro = 4;

// "CADASTRO DE PROGRAMAS", "CADASTRO DE AÇÕES", "CADASTRO DE LEGISLAÇÃO", "CADASTRO DE INDICADORES".
QStringList itensTipoCadastro();
// "INCLUSÃO", "ALTERAÇÃO" (index 0, 1).
QStringList itensStatusReenvio();
// "I" for index 0, "A" for index 1.
QString letraStatus(int status);

// The columns of the marked-records list of a kind, as the list gives them.
QStringList colunasMarcados(TipoCadastro tipo);
// The records of the kind now marked for re-sending, in key order.
std::vector<db::Row> marcados(db::Connection& cn, TipoCadastro tipo);
// The status bar's text for a list of n rows.
QString textoMarcados(int n);

// The key of a record: programs {PROGRAMA}, actions {PROJATIV}, acts {NUMERO, ANO, TIPO}, goals
// {CODMETA} (an integer; a text that is no number finds no goal).
db::Params chave(TipoCadastro tipo, const QStringList& valores);
// The key of a row of the marked-records list; empty when the row's key is blank.
db::Params chaveDaLinha(TipoCadastro tipo, const db::Row& linha);

// The question asked before marking every record with the status (its text, e.g. "INCLUSÃO").
QString perguntaMarcaTodos(TipoCadastro tipo, const QString& textoStatus);

// Each returns the rows changed.
std::int64_t marca(db::Connection& cn, TipoCadastro tipo, const db::Params& chave, const QString& letra);
std::int64_t marcaTodos(db::Connection& cn, TipoCadastro tipo, const QString& letra);
std::int64_t desmarca(db::Connection& cn, TipoCadastro tipo, const db::Params& chave);
std::int64_t desmarcaTodos(db::Connection& cn, TipoCadastro tipo);

}  // namespace zovran::planning
