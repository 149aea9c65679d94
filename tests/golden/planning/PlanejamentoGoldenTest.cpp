// The delivered bytes of the planning register on the fixture plan of 2015 (tests/db/planning_data),
// dated 2016-02-01: the initial file, the re-send of the initial register and the first
// quadrimestre's file, against the files under expected/ (a missing expected file fails: it is
// never written by the test), each valid against the fixture schema.
#include "db/planning_data/Execucao.h"

#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

QString valida(const QByteArray& bytes) {
    const QString pasta = test::fixturePath(QStringLiteral("xsd"));
    auto schema = xmlsafe::Schema::load(
        pasta + QStringLiteral("/pecasplanejamento/ZOVRAN_CADASTRO_PLANEJAMENTO_2015_A.XSD"), pasta);
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace

TEST(PlanejamentoGolden, DeliveredBytes) {
    struct Caso {
        const char* arquivo;
        int tipo, quad;
        Item item;
    } casos[] = {
        {"ZOVRAN_CADASTRO_PLANEJAMENTO_INICIAL_2015.XML", 0, -1, Item::Cadastro},
        {"ZOVRAN_CADASTRO_PLANEJAMENTO_REENVIO.XML", 0, -1, Item::Reenvio},
        {"ZOVRAN_CADASTRO_PLANEJAMENTO_01QUAD.XML", 1, 0, Item::Cadastro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        test::ExecucaoPlanejamento e;
        e.gera(c.tipo, c.quad, {c.item});
        ASSERT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(QString::fromLatin1(c.arquivo))})
            << e.mensagens.texts().join('\n').toStdString();
        const QString gerado = e.caminho(QString::fromLatin1(c.arquivo));
        test::confereGolden(gerado, test::golden(QStringLiteral("planning/expected/") + c.arquivo));
        EXPECT_EQ(valida(test::leArquivo(gerado)), QString());
    }
}
