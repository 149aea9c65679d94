/*
 * Routes a LOA request by tipo to its writer; an unknown tipo returns an empty path.
 */
#include "core/planning/Loa.h"

namespace zovran::planning {

QString GeradorLoa::gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) {
    Q_UNUSED(item);
    if (tipo == QLatin1String("I")) return LOA_INICIAL(run);
    if (tipo == QLatin1String("A")) return LOA_ATUAL(run, mes);
    return {};
}

}  // namespace zovran::planning
