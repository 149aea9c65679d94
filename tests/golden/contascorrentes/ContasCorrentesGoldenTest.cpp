// The delivered bytes of part 1 of the contas-correntes file (kinds 1 and 2) of the fixture's
// city hall, months run in order as a user would (each compares its opening balances with the
// month before), against the files under expected/ (a missing expected file fails: it is never
// written by the test), and each file valid against the court's schema.
#include "Golden.h"
#include "db/contascorrentes/MunicipioDisponibilidade.h"
#include "db/contascorrentes/MunicipioCorrentes.h"

using namespace zovran;

namespace {

// The journal made final up to the year's end, and the closing entries of 31 December on the
// kinds' accounts: the partial closing moves the bank account, the final one the availability.
const char* kFechamentoSql = R"SQL(
UPDATE TABEMPRESA SET TRAVA = '2015-12-31';
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (221, 1, '2015-12-31', '111110104', 33, 5.00, 0, '001', '1234', '5', '98765', 'X', 221, '7.0.0.1', 'D', 'RENDIMENTO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (222, 1, '2015-12-31', '451120101', 33, 0, 5.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (223, 1, '2015-12-31', '111110103', 34, 0, 150.00, '1', '110', '000', 223, '8.0.0.2', 'E', 'ENCERRAMENTO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (224, 1, '2015-12-31', '237110101', 34, 150.00, 0);
)SQL";

}  // namespace

TEST(ContasCorrentesGolden, PartOneMonthAfterMonth) {
    test::MunicipioCorrentes m(
        test::MontagemMunicipio().sql(test::kDisponibilidadeSql).sql(test::kEncerramentoSql).sql(kFechamentoSql));

    struct Caso {
        int mes;
        const char* esperado;  // nullptr: a month run only for the ones after it
        const char* xsd;
    };
    const Caso casos[] = {
        {1, "isolado-01-parte1.xml", "ZOVRAN_CONTASCORRENTES_2015_A.XSD"},     {2, nullptr, nullptr},
        {3, "isolado-03-parte1.xml", "ZOVRAN_CONTASCORRENTES_2015_A.XSD"},     {13, nullptr, nullptr},
        {14, "isolado-14-parte1.xml", "ZOVRAN_CONTASCORRENTES_14_2015_A.XSD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("month " + std::to_string(c.mes));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.corrente(c.mes, test::soParte(1));
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        const QString gerado = r->arquivosGerados().value(0);
        ASSERT_TRUE(gerado.endsWith("_CONTAS-CORRENTES_A.XML_Parte1")) << gerado.toStdString();
        if (!c.esperado) continue;
        const auto schema = test::schemaCorrentes(c.xsd);
        ASSERT_TRUE(schema);
        test::confereGolden(gerado, QString::fromUtf8(c.esperado), *schema);
    }
}
