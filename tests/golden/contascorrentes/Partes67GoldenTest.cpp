// The delivered bytes of parts 6 and 7 of the contas-correntes file (kinds 28 to 35) of the kinds'
// fixtures put together, in March after January and February were run in order, one part at a
// time, with the client's application-code switch (VINC_ZOVRAN, read by kind 34) on and off,
// against the files under expected/ (a missing expected file fails: it is never written by the
// test), and each file valid against the court's schema.
#include "Golden.h"
#include "db/contascorrentes/MunicipioEmpenhosEmitidos.h"
#include "db/contascorrentes/MunicipioTransferencias.h"
#include "db/contascorrentes/MunicipioCronogramas.h"
#include "db/contascorrentes/MunicipioCorrentes.h"

using namespace zovran;

namespace {

// The issued commitments', transfers' and schedules' fixtures put together, the city hall's journal
// final up to the year's end, and extra SQL.
test::MontagemMunicipio partes67(const QString& extraSql) {
    return test::MontagemMunicipio()
        .sql("UPDATE TABEMPRESA SET TRAVA = '2015-12-31';\n")
        .sql(test::kEmpenhosEmitidosSql)
        .sql(test::kTransferenciasSql)
        .sql(test::kCronogramasSql)
        .sql(extraSql);
}

}  // namespace

TEST(ContasCorrentesGolden, PartsSixAndSevenWithTheApplicationCodeSwitchOnAndOff) {
    struct Caso {
        const char* vinculo;  // VINC_ZOVRAN
        int parte;
        const char* esperado;
    };
    const Caso casos[] = {
        {"N", 6, "partes67-03-parte6.xml"},
        {"N", 7, "partes67-desligado-03-parte7.xml"},
        // The switch reaches kind 34 only: part 6 is the same either way.
        {"S", 6, "partes67-03-parte6.xml"},
        {"S", 7, "partes67-ligado-03-parte7.xml"},
    };
    const auto schema = test::schemaCorrentes();
    ASSERT_TRUE(schema);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("part ") + std::to_string(c.parte) + " VINC_ZOVRAN " + c.vinculo);
        test::MunicipioCorrentes m(partes67(QStringLiteral("UPDATE CADCLI SET VINC_ZOVRAN = '%1';").arg(c.vinculo)));
        QString gerado;
        for (int mes = 1; mes <= 3; ++mes) {
            msg::RecordingSink rec;
            msg::ScopedSink guard(rec);
            auto r = m.corrente(mes, test::soParte(c.parte));
            ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << "month " << mes << "\n"
                                                                          << r->logErros().join("\n").toStdString();
            gerado = r->arquivosGerados().value(0);
        }
        ASSERT_TRUE(gerado.endsWith(QStringLiteral("_CONTAS-CORRENTES_A.XML_Parte%1").arg(c.parte)))
            << gerado.toStdString();
        test::confereGolden(gerado, QString::fromUtf8(c.esperado), *schema);
    }
}
