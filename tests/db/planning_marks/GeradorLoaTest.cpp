// The generator's budget for the budget-law files: every appropriation of the "planejamento" stage
// carries the classification of a plan action of its own unit, a few are outside the plan, and the
// initial budget-law file is written from them.
#include "DataGen.h"
#include "gen_planejamento_loa.h"

#include "core/planning/Loa.h"
#include "core/planning/Planejamento.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zovran;

namespace {

int conta(db::Connection& cn, const QString& sql) { return db::scalar(cn, sql).toInt(); }

// Appropriations whose classification no plan action of the same unit has.
const QString kForaDoPlano = QStringLiteral(
    "SELECT COUNT(*) FROM DESORC D WHERE NOT EXISTS (SELECT 1 FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON "
    "P.CODPROG = A.CODPROG WHERE A.EMPRESA = D.EMPRESA AND A.PODER = D.PODER AND A.ORGAO = D.ORGAO AND "
    "A.UNIDADE = D.UNIDADE AND A.FUNCAO = D.FUNCAO AND A.SUBFUNCAO = D.SUBFUNCAO AND P.PROGRAMA = D.PROGRAMA AND "
    "A.PROJATIV = D.PROJATIV)");

}  // namespace

TEST(GeradorPlanejamentoLoa, AppropriationsClassifiedByThePlanAFewOutside) {
    test::TestDatabase base({test::schemaPath()});
    datagen::Opcoes op;
    op.semente = 5;
    op.somenteEtapas = {QStringLiteral("cadastros"), QStringLiteral("planejamento")};
    datagen::preencheExercicio(base.connection(), op);
    db::Connection& cn = base.connection();

    const int dotacoes = conta(cn, "SELECT COUNT(*) FROM DESORC");
    EXPECT_EQ(conta(cn,
                    "SELECT COUNT(*) FROM DESORC WHERE PROGRAMA IS NULL OR PROJATIV IS NULL OR FUNCAO IS NULL "
                    "OR SUBFUNCAO IS NULL OR DOTAC IS NULL OR FICHA IS NULL OR CFPRO IS NULL OR CATEC IS NULL"),
              0);
    EXPECT_EQ(conta(cn,
                    "SELECT COUNT(*) FROM DESORC D WHERE NOT EXISTS (SELECT 1 FROM TABPROGRAMA T WHERE "
                    "T.PROGRAMA = D.PROGRAMA)"),
              0);
    const int fora = conta(cn, kForaDoPlano);
    EXPECT_GT(fora, 0);
    EXPECT_LT(fora * 3, dotacoes);

    // Another call adds appropriations per action.
    const auto r =
        datagen::geraOrcamentoLoa(cn, {.dotacoesPorAcao = 2, .foraDoPlano = 0, .semente = 3, .entidades = {1, 2, 3}});
    EXPECT_EQ(r.foraDoPlano, 0);
    EXPECT_EQ(r.classificadas, 0);
    EXPECT_EQ(r.dotacoes, 2 * conta(cn, "SELECT COUNT(*) FROM PPA_ACOES WHERE EMPRESA IN (1, 2, 3)"));
    EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM DESORC"), dotacoes + r.dotacoes);
    EXPECT_EQ(conta(cn, kForaDoPlano), fora);

    // The initial budget-law file is written from them.
    msg::RecordingSink rec;
    msg::ScopedSink guarda(rec);
    QTemporaryDir pasta;
    const QString cgc = db::scalar(cn, "SELECT CGC FROM CADCLI").toTrimmed();
    planning::ConfigPlanejamento cfg;
    cfg.ini = [&](const QString& secao, const QString& chave) -> QString {
        if (secao != cgc) return {};
        if (chave == QLatin1String("DIR2015")) return pasta.path();
        if (chave == QLatin1String("SIAFI_CODIGO")) return QString(29, u'X') + QStringLiteral("1234");
        return {};
    };
    cfg.hoje = QDate(2015, 1, 20);
    planning::PlanningRun run(cn, cfg);
    run.instala(std::make_shared<planning::GeradorLoa>());
    run.tipoPacote = 0;
    run.marcados[size_t(planning::Item::LOA)] = true;
    run.gera();
    EXPECT_EQ(run.arquivosGerados(), QStringList{pasta.path() + QStringLiteral("/ZOVRAN_LOA_INICIAL_2015_A.XML")})
        << rec.texts().join('\n').toStdString();
}
