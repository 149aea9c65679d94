#include "core/planning/Geradores.h"

#include "core/planning/CadastroPlanejamento.h"
#include "core/planning/Ldo.h"
#include "core/planning/Loa.h"
#include "core/planning/Planejamento.h"
#include "core/planning/Ppa.h"

namespace zovran::planning {

void instalaGeradores(PlanningRun& run) {
    // In the items' order: the register (and its re-send), PPA, LDO, LOA.
    run.instala(std::make_shared<CadastroPlanejamento>());
    run.instala(std::make_shared<GeradorPpa>());
    run.instala(std::make_shared<GeradorLdo>());
    run.instala(std::make_shared<GeradorLoa>());
}

}  // namespace zovran::planning
