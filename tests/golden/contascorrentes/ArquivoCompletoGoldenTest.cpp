// The delivered bytes of the whole contas-correntes file (all seven parts) of one municipality
// with the accounts of every built kind, months run in order as a user runs them, against the
// files under expected/ (a missing expected file fails: it is never written by the test), and
// each file valid against the court's schema of its month: January compared with the previous
// exercise's final closing staged in the tables, the isolated March after January and February,
// the joint March holding the chamber's records staged by its own isolated run, the partial
// closing (13) and the final closing (14, compared with 13, its records under the "_14" names),
// and a March in group mode, where a fund sharing the city hall's court code is reported with it.
#include "Golden.h"
#include "MunicipioArquivoCompleto.h"

#include <QFileInfo>

using namespace zovran;

namespace {

struct Caso {
    int mes;
    int tipo;              // 0 isolated, 1 joint
    const char* entidade;  // empty: the client's own entity (the city hall)
    const char* arquivo;   // the delivered file's name: the whole file, no part suffix
    const char* esperado;  // nullptr: a run only for the ones after it
    const char* xsd;
    QStringList erros;  // the run's error log
};

void executa(test::MunicipioArquivoCompleto& m, const Caso& c) {
    SCOPED_TRACE("month " + std::to_string(c.mes) + " type " + std::to_string(c.tipo) + " entity " + c.entidade);
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.corrente(c.mes, test::kTodasAsPartes, c.tipo, QString::fromUtf8(c.entidade));
    ASSERT_EQ(r->gera(),
              c.erros.isEmpty() ? monthly::MonthlyRun::Resultado::Sucesso : monthly::MonthlyRun::Resultado::ComErros)
        << r->logErros().join("\n").toStdString();
    EXPECT_EQ(r->logErros(), c.erros);
    const QString gerado = r->arquivosGerados().value(0);
    EXPECT_EQ(QFileInfo(gerado).fileName(), QString::fromUtf8(c.arquivo));
    if (!c.esperado) return;
    const auto schema = test::schemaCorrentes(c.xsd);
    ASSERT_TRUE(schema);
    test::confereGolden(gerado, QString::fromUtf8(c.esperado), *schema);
}

// The months' runs in order, each after the one before; a fatal failure ends the sequence.
void executa(test::MunicipioArquivoCompleto& m, std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) {
        executa(m, c);
        if (testing::Test::HasFatalFailure()) return;
    }
}

const char* kXsd = "ZOVRAN_CONTASCORRENTES_2015_A.XSD";

// January's creditor: its opening balance differs from the previous exercise's final one.
const QStringList kCredorDiferente{
    QStringLiteral("CREDOR/FORNECEDOR(3): SALDO DO XML ANTERIOR (480,00) DIFERENTE DO SALDO DO DIÁRIO (500,00) "
                   "PARA O CREDOR/FORNECEDOR >= NUMERO: 12345678000190, TIPO: 01, CONTA CONTABIL: 218910101, "
                   "ENTIDADE TULK: 1!")};

}  // namespace

TEST(ContasCorrentesGolden, WholeFileMonthAfterMonthIsolatedJointAndClosing) {
    test::MunicipioArquivoCompleto m;
    executa(
        m,
        {
            {1, 0, "", "BALANCETE-ISOLADO_2015_01_Janeiro_CONTAS-CORRENTES_A.XML", "completo-01.xml", kXsd,
             kCredorDiferente},
            {2, 0, "", "BALANCETE-ISOLADO_2015_02_Fevereiro_CONTAS-CORRENTES_A.XML", nullptr, nullptr, {}},
            {3, 0, "", "BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML", "completo-03.xml", kXsd, {}},
            // The chamber's own file stages its rows, which the joint file reads back.
            {3, 0, "2", "BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML", nullptr, nullptr, {}},
            {3, 1, "", "BALANCETE-CONJUNTO_2015_03_Março_CONTAS-CORRENTES_A.XML", "completo-conjunto-03.xml", kXsd, {}},
            // The closing months against their own schemas. Month 14 compares with month 13: the bank
            // account's 305,00 and the creditor's 200,00 are month 13's, not March's 300,00.
            {13,
             0,
             "",
             "BALANCETE-ISOLADO_2015_13_13º Encerramento Parcial_CONTAS-CORRENTES_A.XML",
             "completo-13.xml",
             "ZOVRAN_CONTASCORRENTES_13_2015_A.XSD",
             {}},
            {14,
             0,
             "",
             "BALANCETE-ISOLADO_2015_14_14º Encerramento Final_CONTAS-CORRENTES_A.XML",
             "completo-14.xml",
             "ZOVRAN_CONTASCORRENTES_14_2015_A.XSD",
             {}},
        });
}

TEST(ContasCorrentesGolden, WholeFileInGroupMode) {
    test::MunicipioArquivoCompleto m(QString::fromUtf8(test::kGrupoSql));
    executa(
        m,
        {
            {1, 0, "", "BALANCETE-ISOLADO_2015_01_Janeiro_CONTAS-CORRENTES_A.XML", nullptr, nullptr, kCredorDiferente},
            {2, 0, "", "BALANCETE-ISOLADO_2015_02_Fevereiro_CONTAS-CORRENTES_A.XML", nullptr, nullptr, {}},
            {3, 0, "", "BALANCETE-ISOLADO_2015_03_Março_CONTAS-CORRENTES_A.XML", "completo-grupo-03.xml", kXsd, {}},
        });
}
