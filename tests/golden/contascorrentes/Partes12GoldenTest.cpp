// The delivered bytes of parts 1 and 2 of the contas-correntes file (kinds 1 to 9) of the
// fixture's city hall in March, after January and February were run in order, with the client's
// switches of the application-code keys and the classification's form on and again off, against
// the files under expected/ (a missing expected file fails: it is never written by the test), and
// each file valid against the court's schema.
#include "Golden.h"
#include "db/contascorrentes/MunicipioOrcamentarios.h"

using namespace zovran;

TEST(ContasCorrentesGolden, PartsOneAndTwoWithTheSwitchesOnAndOff) {
    struct Caso {
        const char* nome;
        const char* sql;  // the client's switches
    };
    const Caso casos[] = {{"ligadas", test::kChavesLigadasSql}, {"desligadas", ""}};
    const auto schema = test::schemaCorrentes();
    ASSERT_TRUE(schema);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::MunicipioOrcamentarios m(QString::fromUtf8(c.sql));
        for (int mes = 1; mes <= 3; ++mes) {
            // One part at a time, as the window allows.
            for (int parte = 1; parte <= 2; ++parte) {
                SCOPED_TRACE("month " + std::to_string(mes) + " part " + std::to_string(parte));
                msg::RecordingSink rec;
                msg::ScopedSink guard(rec);
                auto r = m.corrente(mes, test::soParte(parte));
                ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
                if (mes < 3) continue;
                const QString gerado = r->arquivosGerados().value(0);
                ASSERT_TRUE(gerado.endsWith(QStringLiteral("_CONTAS-CORRENTES_A.XML_Parte%1").arg(parte)))
                    << gerado.toStdString();
                test::confereGolden(gerado,
                                    QStringLiteral("partes12-%1-03-parte%2.xml").arg(QLatin1String(c.nome)).arg(parte),
                                    *schema);
            }
        }
    }
}
