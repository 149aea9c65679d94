// The delivered bytes of part 5 of the contas-correntes file (kinds 18 to 27) of the fixture's
// city hall, months 1 to 3 run in order (March compares its opening balances with January's
// records), against the files under expected/ (a missing expected file fails: it is never
// written by the test), and each file valid against the court's schema. No kind of this part
// reads the disbursement-schedule switch, so the files are the same with it on or off.
#include "Golden.h"
#include "db/contascorrentes/MunicipioAdiantamentosConvenios.h"

using namespace zovran;

TEST(ContasCorrentesGolden, PartFiveMonthAfterMonth) {
    test::MunicipioAdiantamentosConvenios m;
    const auto schema = test::schemaCorrentes();
    ASSERT_TRUE(schema);
    struct Caso {
        int mes;
        const char* esperado;  // nullptr: a month run only for the ones after it
    };
    const Caso casos[] = {{1, "parte5-01.xml"}, {2, nullptr}, {3, "parte5-03.xml"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE("month " + std::to_string(c.mes));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(c.mes, test::soParte(5));
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        const QString gerado = r->arquivosGerados().value(0);
        ASSERT_TRUE(gerado.endsWith("_CONTAS-CORRENTES_A.XML_Parte5")) << gerado.toStdString();
        if (c.esperado) test::confereGolden(gerado, QString::fromUtf8(c.esperado), *schema);
    }
}
