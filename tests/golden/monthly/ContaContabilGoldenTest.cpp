// The delivered bytes of the conta-contábil file of a fixture month, against the files under
// expected/ (a missing expected file fails: it is never written by the test).
#include "support/Municipio.h"
#include "core/monthly/ContaContabil.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zovran;
using zovran::test::Municipio;

namespace {

struct Caso {
    const char* esperado;
    int mes;
    int tipo;
    const char* sql;
    const char* xsd;
};

}  // namespace

TEST(ContaContabilGolden, DeliveredBytes) {
    const Caso casos[] = {
        {"isolado-03.xml", 3, 0, "", "ZOVRAN_CONTASCONTABEIS_2015_A.XSD"},
        {"conjunto-03.xml", 3, 1, "INSERT INTO DESCRITOR VALUES ('2015', '03', '2', 'CONTABIL');\n",
         "ZOVRAN_CONTASCONTABEIS_2015_A.XSD"},
        {"isolado-14.xml", 14, 0, "", "ZOVRAN_CONTASCONTABEIS_14_2015_A.XSD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        Municipio m(QString::fromUtf8(zovran::test::kEncerramentoSql) + QString::fromUtf8(c.sql));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // The chamber's trial balance is in the database before the joint file is made.
        auto r = m.run(c.mes, c.tipo);
        r->setPacote(std::make_unique<monthly::PacoteContaContabil>());
        r->marcados[size_t(monthly::Pacote::Contabil)] = true;
        if (c.tipo == 1)
            m.sqlScript(
                "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                "SALDO_FINAL) VALUES (3, 2, '451120101', '-', 0, 0, 300, -300);\n"
                "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, "
                "SALDO_FINAL) VALUES (3, 2, '111110101', 'F', 0, 300, 0, 300);\n");
        if (c.tipo == 1) rec.queueAnswer(true);  // recalculate the client's own entity
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        const QString gerado = r->arquivosGerados().value(0);
        test::confereGolden(gerado, test::golden(QStringLiteral("monthly/expected/") + c.esperado));
        const QByteArray bytes = test::leArquivo(gerado);

        const QString pasta = test::fixturePath("xsd");
        auto schema = xmlsafe::Schema::load(pasta + "/dadoscontabeis/" + c.xsd, pasta);
        ASSERT_TRUE(schema);
        const auto v = xmlsafe::validateMemory(bytes, *schema);
        EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
    }
}
