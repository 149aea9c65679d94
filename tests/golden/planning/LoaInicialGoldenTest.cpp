// The delivered bytes of the initial budget-law file on the fixture plan and budget of 2015
// (tests/db/planning_data: Fixture.h, FixtureLoa.h), dated 2015-01-20, against
// expected/ZOVRAN_LOA_INICIAL_2015_A.XML (a missing expected file fails: it is never written by
// the test), and valid against the fixture schema.
#include "db/planning_data/Execucao.h"
#include "db/planning_data/FixtureLoa.h"

#include "core/planning/Loa.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

TEST(LoaInicialGolden, DeliveredBytes) {
    const QString arquivo = QStringLiteral("ZOVRAN_LOA_INICIAL_2015_A.XML");
    test::ExecucaoPlanejamento e(QString::fromUtf8(test::kLoaSql));
    ConfigPlanejamento cfg = e.run->config();
    cfg.hoje = QDate(2015, 1, 20);
    e.run = std::make_unique<PlanningRun>(e.conexao(), cfg, &e);
    e.run->instala(std::make_shared<GeradorLoa>());
    e.gera(0, -1, {Item::LOA});
    ASSERT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(arquivo)})
        << e.mensagens.texts().join('\n').toStdString();
    test::confereGolden(e.caminho(arquivo), test::golden("planning/expected/" + arquivo));
    const QByteArray bytes = test::leArquivo(e.caminho(arquivo));

    const QString pasta = test::fixturePath(QStringLiteral("xsd"));
    auto schema =
        xmlsafe::Schema::load(pasta + QStringLiteral("/pecasplanejamento/ZOVRAN_LOA_INICIAL_2015_A.XSD"), pasta);
    ASSERT_TRUE(schema);
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
}
