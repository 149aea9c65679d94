#include "core/lookups/GravaLog.h"

namespace zovran::lookups {

void GRAVA_LOG(const QString& usuario, const QString& tabela, const db::RowSet* dataset, int acao) {
    GRAVA_LOG_DADOS(usuario, tabela, dataset, acao);
}

void GRAVA_LOG_DADOS(const QString&, const QString&, const db::RowSet*, int) {
    // No change-log store in this program: nothing to record.
}

}  // namespace zovran::lookups
