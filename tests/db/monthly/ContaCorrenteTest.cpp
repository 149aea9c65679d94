// The contas-correntes launcher: the previous exercise's closing file, the other entities of a joint
// run, and the driver behind its interface (here a small driver that writes a real file).
#include "support/Municipio.h"
#include "core/monthly/ContaCorrente.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zovran;
using zovran::monthly::MonthlyRun;
using zovran::monthly::Pacote;
using zovran::test::Municipio;

namespace {

// Shared by a test with its driver and its incorporation callback, which both hold it by
// reference; declare it before the run so that it outlives them.
struct Registro {
    int chamadas = 0;
    int liberacoes = 0;
    int incorporacoes = 0;
    bool falha = false;
};

class DriverArquivo : public monthly::ContasCorrentesDriver {
public:
    explicit DriverArquivo(Registro& r) : r_(r) {}
    QStringList contasCorrentes(MonthlyRun& run) override {
        ++r_.chamadas;
        // Thrown after the call is counted but before the file is opened, so a failing run still
        // shows one call and leaves no file from this driver.
        if (r_.falha) throw std::runtime_error("falha do driver");
        // The folder is joined without a separator, so PASTA_XML has to end with one.
        const QString f = run.estado().PASTA_XML + "CONTAS-CORRENTES_" + run.MM() + ".XML";
        QFile arq(f);
        if (!arq.open(QIODevice::WriteOnly)) return {};
        arq.write("<DetalheMovimentoMensal/>");
        return {f};
    }
    void liberaRecursos() override { ++r_.liberacoes; }

private:
    Registro& r_;
};

// The package owns the driver, while the counters stay with the test. A tipo of 0 is an isolated
// run, 1 a joint one.
std::unique_ptr<MonthlyRun> runCorrente(Municipio& m, Registro& reg, int tipo = 0) {
    auto r = m.run(3, tipo);
    r->setPacote(std::make_unique<monthly::PacoteContaCorrente>(std::make_unique<DriverArquivo>(reg),
                                                                [&reg] { ++reg.incorporacoes; }));
    r->marcados[size_t(Pacote::Correntes)] = true;
    return r;
}

// Counts any month and entity of 2015, so a seeded 2014 closing row is left out.
int correntes(Municipio& m) {
    return db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CORRENTE' AND EXERC = '2015'").toInt();
}

}  // namespace

TEST(ContaCorrente, PreviousExerciseMissingOpensTheIncorporationAndRecordsNothing) {
    // NULL does not waive the previous exercise as 'N' does, so the run stops at the missing
    // closing file, before the driver is called.
    Municipio m("UPDATE CADCLI SET CONSIDERA_ANOANT = NULL;");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Registro reg;
    auto r = runCorrente(m, reg);
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
    EXPECT_EQ(reg.incorporacoes, 1);
    EXPECT_EQ(reg.chamadas, 0);
    EXPECT_TRUE(rec.texts().contains(
        "Existem XMLs (Conta-Corrente) da Entidade referente ao exercício anterior que não foram carregados!"));
    EXPECT_EQ(correntes(m), 0);
    // A run that ends with errors must not move the journal lock; a successful March run sets it
    // to 2015-03-31.
    EXPECT_TRUE(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").isNull());
}

TEST(ContaCorrente, WaivedPreviousExerciseSkipsTheOthersAndRuns) {
    Municipio m;  // CONSIDERA_ANOANT = 'N'
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Registro reg;
    auto r = runCorrente(m, reg, 1);  // joint: the chamber has no file, but is not checked
    ASSERT_EQ(r->gera(), MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    EXPECT_EQ(reg.chamadas, 1);
    EXPECT_EQ(reg.liberacoes, 1);
    EXPECT_EQ(correntes(m), 1);
    EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(), QDate(2015, 3, 31));
}

TEST(ContaCorrente, JointRunNeedsEveryOtherEntitysFile) {
    // The 2014 row satisfies the previous-exercise check for entity 1, which leaves the chamber's
    // missing March file as the single error expected below.
    Municipio m(
        "UPDATE CADCLI SET CONSIDERA_ANOANT = 'S';\n"
        "INSERT INTO DESCRITOR VALUES ('2014', '14', '1', 'CORRENTE');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Registro reg;
    auto r = runCorrente(m, reg, 1);
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::ComErros);
    EXPECT_EQ(r->logErros(), QStringList{"XML Conta-Corrente Isolado da Entidade 2-CAMARA MUNICIPAL não foi gerado "
                                         "para o Mês de Referencia"});
    EXPECT_EQ(reg.chamadas, 0);
    EXPECT_EQ(correntes(m), 0);
}

TEST(ContaCorrente, DriverFailureEndsTheRunAndStillReleases) {
    // The seeded March row gives the final count its meaning: without it, zero would also hold for
    // a run that never cleared the month.
    Municipio m("INSERT INTO DESCRITOR VALUES ('2015', '03', '1', 'CORRENTE');\n");
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Registro reg;
    reg.falha = true;
    auto r = runCorrente(m, reg);
    EXPECT_EQ(r->gera(), MonthlyRun::Resultado::Falha);
    // The release has to happen on the exception path too, exactly once, as after a successful
    // run.
    EXPECT_EQ(reg.liberacoes, 1);
    EXPECT_TRUE(rec.texts().contains("falha do driver"));
    EXPECT_EQ(correntes(m), 0);  // the month's earlier row went before the driver ran
    EXPECT_EQ(r->cancelFlag, 0);
}
