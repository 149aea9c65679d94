// The delivered bytes of the updated budget-law file of the first quadrimestre of 2015 on the
// fixture plan and its budget (tests/db/planning_data), dated 2016-02-01: with the annex-18 table,
// without it (no alteration in the budget), and the negative declaration (no decree dated up to
// 30 April); against the files under expected/ (a missing expected file fails: it is never
// written by the test), each valid against the fixture schema.
#include "db/planning_data/LoaAtualExecucao.h"

#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;

namespace {

QString validaLoaAtualizada(const QByteArray& bytes) {
    const QString pasta = test::fixturePath(QStringLiteral("xsd"));
    auto schema =
        xmlsafe::Schema::load(pasta + QStringLiteral("/pecasplanejamento/ZOVRAN_LOA_ATUALIZADA_2015_A.XSD"), pasta);
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace

TEST(LoaAtualGolden, DeliveredBytes) {
    struct Caso {
        const char* pasta;
        const char* sql;
    } casos[] = {
        {"loa_atualizado", ""},
        {"loa_atualizado_sem_anexo18", "DELETE FROM DESALD;"},
        {"loa_atualizado_negativa", "DELETE FROM CADDECRETO WHERE DTLAN <= '2015-04-30';"},
    };
    const QString nome = test::ExecucaoLoaAtual::arquivo(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        test::ExecucaoLoaAtual e(QString::fromUtf8(c.sql));
        e.atual(0);
        ASSERT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(nome)})
            << e.mensagens.texts().join('\n').toStdString();
        test::confereGolden(e.caminho(nome),
                            test::golden(QStringLiteral("planning/expected/") + c.pasta + u'/' + nome));
        EXPECT_EQ(validaLoaAtualizada(test::leArquivo(e.caminho(nome))), QString());
    }
}
