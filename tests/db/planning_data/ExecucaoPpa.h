#pragma once
// A planning run on the fixture plan with its revenue estimates (FixturePpa.h) and the PPA
// generator installed beside the register's.
#include "db/planning_data/Execucao.h"
#include "db/planning_data/FixturePpa.h"

#include "core/planning/Ppa.h"

#include <gtest/gtest.h>

namespace zovran::test {

class ExecucaoPpa : public ExecucaoPlanejamento {
public:
    explicit ExecucaoPpa(const QString& extra = {}) : ExecucaoPlanejamento(QString::fromUtf8(kReceitasPpaSql) + extra) {
        run->instala(std::make_shared<planning::GeradorPpa>());
    }
    QString arquivo(const QString& nome) const { return QString::fromLatin1(leArquivo(caminho(nome))); }
    // The initial file, which the window never dispatches: the run's set-up, then the generator.
    QString inicial() {
        run->tipoPacote = 0;
        run->marcados = {};
        run->marcados[size_t(planning::Item::PPA)] = true;
        EXPECT_TRUE(run->preparacao());
        return planning::PPA_INICIAL(*run);
    }
};

}  // namespace zovran::test
