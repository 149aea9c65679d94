#pragma once
// The budget of the generated municipality as the budget-law files read it: every appropriation
// (DESORC) of the given entities that has no classification yet gets the functional classification of a plan action of
// its own unit (function, subfunction, program, project/activity), its expenditure line, functional code, economic
// category and amount; then each plan action gets `dotacoesPorAcao` appropriations of its own (the benchmark's large
// budget). One appropriation in `foraDoPlano` takes a subfunction no plan action of its unit has, so the initial
// budget-law file logs a few budget lines outside the plan. Run after geraPlanejamento. The "planejamento" stage adds
// no appropriation: an entity's budget rows then depend on its own units only, whatever other entities the installation
// has.
#include "DataGen.h"

namespace zovran::datagen {

struct OpcoesOrcamentoLoa {
    int dotacoesPorAcao = 1;  // new appropriations per plan action
    int foraDoPlano = 40;     // one appropriation in this many is outside the plan; 0 none
    std::uint64_t semente = 1;
    QList<int> entidades{1};
};

struct ResumoOrcamentoLoa {
    int classificadas = 0;  // existing appropriations classified
    int dotacoes = 0;       // appropriations added
    int foraDoPlano = 0;
};

ResumoOrcamentoLoa geraOrcamentoLoa(db::Connection& cn, const OpcoesOrcamentoLoa& op);

}  // namespace zovran::datagen
