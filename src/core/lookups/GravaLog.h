#pragma once
// The record-change hook of the register windows: each insert, change or delete is reported here
// before it is applied, with the signed-in user's login. The change is recorded only when the
// suite's change-log store is present, and this program has none: the hook leaves the database,
// the dataset and the screen as they are, and raises nothing.
#include <QString>

namespace zovran::db {
class RowSet;
}

namespace zovran::lookups {

// Actions of a change.
enum AcaoLog { LOG_ALTERACAO = 0, LOG_INCLUSAO = 1, LOG_EXCLUSAO = 2 };

// action: 0 change, 1 insert, 2 delete, any other an executed operation without record detail.
void GRAVA_LOG(const QString& usuario, const QString& tabela, const db::RowSet* dataset, int acao);
// The writer behind the hook: without the log store it returns at once.
void GRAVA_LOG_DADOS(const QString& usuario, const QString& tabela, const db::RowSet* dataset, int acao);

}  // namespace zovran::lookups
