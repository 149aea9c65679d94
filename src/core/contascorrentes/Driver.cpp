#include "core/contascorrentes/ContasCorrentes.h"
#include "core/contascorrentes/Verificacoes.h"

namespace zovran::contascorrentes {

DriverContasCorrentes::DriverContasCorrentes(AcessoPcasp pcasp) : pcasp_(std::move(pcasp)) {}
DriverContasCorrentes::~DriverContasCorrentes() = default;

QStringList DriverContasCorrentes::contasCorrentes(monthly::MonthlyRun& run) {
    (void)run;
    return {};
}

void DriverContasCorrentes::liberaRecursos() { codigos_.reset(); }

}  // namespace zovran::contascorrentes
