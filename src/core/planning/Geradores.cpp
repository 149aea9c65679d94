#include "core/planning/Geradores.h"

#include "core/planning/CadastroPlanejamento.h"
#include "core/planning/Ldo.h"
#include "core/planning/Loa.h"
#include "core/planning/Planejamento.h"
#include "core/planning/Ppa.h"

namespace zovran::planning {

void instalaGeradores(PlanningRun& run) {
    // One line per generator, in the items' order:
    //   run.instala(std::make_shared<...>());  // register and re-send register
    run.instala(std::make_shared<CadastroPlanejamento>());
    run.instala(std::make_shared<GeradorPpa>());
    run.instala(std::make_shared<GeradorLdo>());
    run.instala(std::make_shared<GeradorLoa>());
    (void)run;
}

}  // namespace zovran::planning
