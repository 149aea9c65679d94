// Stand-in for the updated budget-law file until its generator is part of the build: the run
// tells that the file is not available and writes nothing.
#include "core/planning/Loa.h"

namespace zovran::planning {

QString LOA_ATUAL(ServicosPlanejamento& run, const QString& mes) {
    Q_UNUSED(mes);
    run.erro(QStringLiteral("O arquivo LOA atualizado não está disponível nesta versão."));
    return {};
}

}  // namespace zovran::planning
