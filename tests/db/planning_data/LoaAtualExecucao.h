#pragma once
// A planning run on the fixture plan and its budget (LoaAtualFixture.h) with the LOA item's
// generator installed.
#include "db/planning_data/Execucao.h"
#include "db/planning_data/LoaAtualFixture.h"

#include "core/planning/Loa.h"

namespace zovran::test {

class ExecucaoLoaAtual : public ExecucaoPlanejamento {
public:
    explicit ExecucaoLoaAtual(const QString& sqlExtra = {})
        : ExecucaoPlanejamento(QString::fromUtf8(kLoaAtualSql) + sqlExtra) {
        run->instala(std::make_shared<planning::GeradorLoa>());
    }
    // The updated LOA of quadrimestre quad (0..2).
    planning::PlanningRun::Resultado atual(int quad) { return gera(1, quad, {planning::Item::LOA}); }
    static QString arquivo(int quad) {
        return QStringLiteral("ZOVRAN_LOA_ATUALIZADO_2015_%1QUAD_A.XML").arg(quad + 1, 2, 10, QLatin1Char('0'));
    }
    QString xml(int quad) const { return QString::fromLatin1(leArquivo(caminho(arquivo(quad)))); }
};

}  // namespace zovran::test
