#pragma once
// A planning run on the fixture plan with the case's rows and every planning generator installed
// (the register, the PPA, the LDO and the LOA), set up as ExecucaoLdo sets up the LDO's run.
#include "db/planning_data/ExecucaoLdo.h"

#include "core/planning/CadastroPlanejamento.h"
#include "core/planning/Loa.h"
#include "core/planning/Ppa.h"

namespace zovran::test {

class ExecucaoGeradores : public ExecucaoLdo {
public:
    explicit ExecucaoGeradores(const QString& sql) : ExecucaoLdo(sql) {
        run->instala(std::make_shared<planning::CadastroPlanejamento>());
        run->instala(std::make_shared<planning::GeradorPpa>());
        run->instala(std::make_shared<planning::GeradorLoa>());
    }
    // The item alone, of the initial type (tipo 0) or the updated one of the first quadrimestre.
    planning::PlanningRun::Resultado gera(int tipo, planning::Item item) {
        run->tipoPacote = tipo;
        run->quadrimestre = tipo == 1 ? 0 : -1;
        run->marcados = {};
        run->marcados[size_t(item)] = true;
        return run->gera();
    }
};

}  // namespace zovran::test
