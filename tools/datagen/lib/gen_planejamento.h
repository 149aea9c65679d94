#pragma once
// The planning data of the generated municipality: the laws of the plan (the PPA of the exercise's
// cycle, the LDO of the exercise, a law of changes in force before the exercise and one in each
// quadrimestre), the annual budget law and supplementation acts, the program and project/activity
// registers, the plan's programs, actions (on the municipality's units) and goals, their AL and EX
// alterations under the laws of changes, the register of municipal acts, and a few re-send marks.
// Some programs, actions and goals are included ('IN') by a law of changes of the exercise, so the
// updated register of every quadrimestre has records. Codes are consistent across the tables.
#include "DataGen.h"

namespace zovran::datagen {

struct OpcoesPlanejamento {
    int ano = 2015;
    int programas = 20;
    int acoesPorPrograma = 5;
    int metasPorPrograma = 3;
    int alteracoes = 40;  // PPA_PROGALT, PPA_ACAOALT and PPA_METAALT rows together
    std::uint64_t semente = 1;
    QList<int> entidades{1};  // the entities whose units carry the actions
};

struct ResumoPlanejamento {
    int leis = 0, programas = 0, acoes = 0, metas = 0, alteracoes = 0, atos = 0;
    int marcados = 0;  // programs, actions, goals and acts marked for re-sending
};

ResumoPlanejamento geraPlanejamento(db::Connection& cn, const OpcoesPlanejamento& op);

// The generator stage ("planejamento"): 20 programs times the scale, over the municipality's
// entities that produce their own files.
Etapa etapaPlanejamento();

}  // namespace zovran::datagen
