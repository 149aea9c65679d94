// The delivered bytes of the cadastros contábeis file of the fixture month (March 2015): isolated,
// joint (with the chamber's staged registers) and the re-send file, against the files under
// expected/ (a missing expected file fails: it is never written by the test), each valid against
// the fixture schema.
#include "db/cadastros/Fixture.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace zovran;
using zovran::test::MunicipioCadastros;

namespace {

struct Caso {
    const char* esperado;
    int tipo;
    const char* sql;
    bool reenvio;  // answer to the re-send question
};

}  // namespace

TEST(CadastrosGolden, DeliveredBytes) {
    const Caso casos[] = {
        {"isolado-03.xml", 0, "", false},
        {"conjunto-03.xml", 1, zovran::test::kConjuntoSql, false},
        {"reenvio-isolado-03.xml", 0, zovran::test::kReenvioSql, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        MunicipioCadastros m(QString::fromUtf8(c.sql));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        if (c.reenvio) rec.queueAnswer(true);
        auto r = m.run(3, c.tipo);
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso)
            << r->logErros().join("\n").toStdString() << rec.texts().join("\n").toStdString();
        const QString gerado = r->arquivosGerados().value(c.reenvio ? 1 : 0);
        test::confereGolden(gerado, test::golden(QStringLiteral("cadastros/expected/") + c.esperado));
        EXPECT_EQ(test::validaCadastros(test::leArquivo(gerado)), QString());
    }
}
