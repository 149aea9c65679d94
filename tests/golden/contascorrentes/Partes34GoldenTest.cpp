// The delivered bytes of parts 3 and 4 of the contas-correntes file (the commitment kinds 10, 11,
// 14 to 17 and the disbursement schedule, kind 12) of the fixture's city hall in March, with the
// schedule's application-code switch off and on, against the files under expected/ (a missing
// expected file fails: it is never written by the test), and each file valid against the court's
// schema. Besides the fixture's clean commitments, a payment without number in a budget location
// the registers lack and a schedule entry without expense group show how empty values are written.
#include "Golden.h"
#include "db/contascorrentes/MunicipioEmpenhos.h"
#include "db/contascorrentes/MunicipioCorrentes.h"

using namespace zovran;

namespace {

const char* kIncompletosSql = R"SQL(
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, NDOC, ANO_DOC, DATA_XML) VALUES (901, 1, '2015-03-27', '622920401', 4, 0, 7.00, '019999', NULL, '2015', '2015-03-27');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, GRUPO_DES, MES, VINGRUPO, VINCODIGO) VALUES (902, 1, '2015-03-27', '622130101', 4, 0, 3.00, '1', NULL, '03', '110', '000');
)SQL";

}  // namespace

TEST(ContasCorrentesGolden, PartsThreeAndFourOfMarch) {
    const auto schema = test::schemaCorrentes();
    ASSERT_TRUE(schema);

    struct Caso {
        const char* vinculo;  // VINC_CRODES_ZOVRAN
        int parte;
        const char* esperado;
    };
    const Caso casos[] = {
        {"N", 3, "partes34-03-parte3.xml"},
        {"N", 4, "partes34-03-parte4.xml"},
        {"S", 3, "partes34-03-parte3-vinculo.xml"},
        // The switch reaches the schedule only: part 4 is the same either way.
        {"S", 4, "partes34-03-parte4.xml"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("part ") + std::to_string(c.parte) + " VINC_CRODES " + c.vinculo);
        test::MunicipioCorrentes m(
            test::MontagemMunicipio()
                .sql(test::kEmpenhosSql)
                .sql(QStringLiteral("UPDATE CADCLI SET VINC_CRODES_ZOVRAN = '%1';").arg(c.vinculo))
                .sql(kIncompletosSql));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // January and February first, as a user runs them: March's opening balances meet theirs, and
        // the incomplete rows are March's only findings.
        QString gerado;
        for (int mes = 1; mes <= 3; ++mes) {
            auto r = m.corrente(mes, test::soParte(c.parte));
            const auto resultado = r->gera();
            ASSERT_EQ(resultado,
                      mes < 3 ? monthly::MonthlyRun::Resultado::Sucesso : monthly::MonthlyRun::Resultado::ComErros)
                << "month " << mes << "\n"
                << r->logErros().join("\n").toStdString();
            gerado = r->arquivosGerados().value(0);
        }
        ASSERT_TRUE(gerado.endsWith(QStringLiteral("_CONTAS-CORRENTES_A.XML_Parte%1").arg(c.parte)))
            << gerado.toStdString();
        test::confereGolden(gerado, QString::fromUtf8(c.esperado), *schema);
    }
}
