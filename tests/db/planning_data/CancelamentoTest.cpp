// A cancel request at any section of any planning generator: for each generator the log rows of a
// run without cancel are its sections, and a cancel asked for when each of them is added ends the
// run as a cancellation, with no file written and no error line.
#include "db/planning_data/ExecucaoGeradores.h"
#include "db/planning_data/FixtureLoa.h"
#include "db/planning_data/FixturePpa.h"
#include "db/planning_data/LoaAtualFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zovran;
using namespace zovran::planning;
using R = PlanningRun::Resultado;

namespace {

struct Gerador {
    const char* nome;
    const char* sql;  // the case's rows on top of the fixture plan
    int tipo;         // 0 initial, 1 updated
    Item item;
};

const Gerador kGeradores[] = {
    {"InitialRegister", "", 0, Item::Cadastro},
    {"UpdatedRegister", "", 1, Item::Cadastro},
    {"ResendRegister", "", 0, Item::Reenvio},
    {"InitialPpa", test::kReceitasPpaSql, 0, Item::PPA},
    {"UpdatedPpa", test::kReceitasPpaSql, 1, Item::PPA},
    {"InitialLdo", test::kLdoSql, 0, Item::LDO},
    {"UpdatedLdo", test::kLdoSql, 1, Item::LDO},
    {"InitialLoa", test::kLoaSql, 0, Item::LOA},
    {"UpdatedLoa", test::kLoaAtualSql, 1, Item::LOA},
    {"UpdatedLoaWithoutDecrees", "DELETE FROM CADDECRETO;\n", 1, Item::LOA},
};

class CancelamentoPlanejamento : public ::testing::TestWithParam<Gerador> {};

}  // namespace

TEST_P(CancelamentoPlanejamento, ACancelAtAnySectionWritesNoFile) {
    const Gerador& g = GetParam();
    test::ExecucaoGeradores e(QString::fromUtf8(g.sql));

    // The sections: the log rows of a run without cancel, which writes the file.
    const R r = e.gera(g.tipo, g.item);
    ASSERT_TRUE(r == R::Sucesso || r == R::ComErros) << e.mensagens.texts().join('\n').toStdString();
    ASSERT_EQ(e.run->arquivosGerados().size(), 1);
    ASSERT_TRUE(QFile::remove(e.run->arquivosGerados().front()));
    const QStringList memo = e.run->logErros();
    QStringList secoes;
    for (const auto& l : e.run->logArquivos())
        if (!secoes.contains(l.descricao)) secoes << l.descricao;
    ASSERT_GE(secoes.size(), 2);

    for (const QString& secao : secoes) {
        SCOPED_TRACE(secao.toStdString());
        e.cancelaEm = secao;
        EXPECT_EQ(e.gera(g.tipo, g.item), R::Cancelado);
        EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
        EXPECT_TRUE(QDir(e.pastaXml()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(e.mensagens.texts().last(), QStringLiteral("Operação Cancelada pelo Usuário!"));
        // The data problems seen up to the cancel, and no error of its own.
        for (const QString& l : e.run->logErros()) EXPECT_TRUE(memo.contains(l)) << l.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, CancelamentoPlanejamento, ::testing::ValuesIn(kGeradores),
                         [](const ::testing::TestParamInfo<Gerador>& i) { return std::string(i.param.nome); });
