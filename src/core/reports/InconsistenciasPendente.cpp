// Stand-in for the consistency rules until their implementation joins this tree: no rule runs and
// nothing is found. Dropped when the rules' own file arrives.
#include "core/reports/Inconsistencias.h"

namespace zovran::reports {

ResultadoInconsistencias INCONSISTENCIAS(db::Connection& cn, const EntradaInconsistencias& entrada,
                                         EstadoInconsistencias& estado, QStringList& memo) {
    Q_UNUSED(cn);
    Q_UNUSED(entrada);
    Q_UNUSED(estado);
    memo.clear();
    return {};
}

}  // namespace zovran::reports
