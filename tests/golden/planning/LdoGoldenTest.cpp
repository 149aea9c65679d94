// The delivered bytes of the LDO files on the fixture plan of 2015 (tests/db/planning_data, with the
// LDO's targets and debts of FixtureLdo.h), dated 2016-02-01: the initial file and the updated file
// of the first quadrimestre, each also without debts (LDO_ZOVRAN empty, no data file) and without
// programs (no program flagged for the LDO), against the files under expected/ (a missing expected
// file fails: it is never written by the test), each valid against the fixture schema.
#include "db/planning_data/ExecucaoLdo.h"

#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

QString valida(const QByteArray& bytes, const char* esquema) {
    const QString pasta = test::fixturePath(QStringLiteral("xsd"));
    auto schema =
        xmlsafe::Schema::load(pasta + QStringLiteral("/pecasplanejamento/") + QString::fromLatin1(esquema), pasta);
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace

TEST(LdoGolden, DeliveredBytes) {
    const QString base = QString::fromUtf8(test::kLdoSql);
    struct Caso {
        const char* pasta;  // under expected/
        const char* arquivo;
        int tipo, quad;
        QString sql;
    } casos[] = {
        {"", "ZOVRAN_LDO_INICIAL_2015_A.XML", 0, -1, base},
        {"", "ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML", 1, 0, base},
        {"ldo-sem-dividas/", "ZOVRAN_LDO_INICIAL_2015_A.XML", 0, -1, base + "DELETE FROM LDO_ZOVRAN;\n"},
        {"ldo-sem-dividas/", "ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML", 1, 0, base + "DELETE FROM LDO_ZOVRAN;\n"},
        {"ldo-sem-programas/", "ZOVRAN_LDO_INICIAL_2015_A.XML", 0, -1, base + "UPDATE PPA_PROGRAMA SET LDO = 'N';\n"},
        {"ldo-sem-programas/", "ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML", 1, 0,
         base + "UPDATE PPA_PROGRAMA SET LDO = 'N';\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.pasta) + c.arquivo);
        test::ExecucaoLdo e(c.sql);
        e.gera(c.tipo, c.quad);
        ASSERT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(QString::fromLatin1(c.arquivo))})
            << e.mensagens.texts().join('\n').toStdString();
        test::confereGolden(e.caminho(QString::fromLatin1(c.arquivo)),
                            test::golden(QStringLiteral("planning/expected/") + c.pasta + c.arquivo));
        const QByteArray bytes = e.arquivo(QString::fromLatin1(c.arquivo));
        EXPECT_EQ(valida(bytes, c.tipo ? "ZOVRAN_LDO_ATUALIZADA_2015_A.XSD" : "ZOVRAN_LDO_INICIAL_2015_A.XSD"),
                  QString());
    }
}
