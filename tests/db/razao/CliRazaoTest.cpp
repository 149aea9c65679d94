// zovran-cli razao and the trial-balance window's drill-down (balancete-janela ... razao-conta) as a
// user runs them: a separate process over the fixture database (the test lets go of the file
// meanwhile), the PDF read back with pdftotext.
#include "Razao.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

struct Saida {
    int status = -1;
    QStringList linhas;
    QString erros;
};

Saida roda(test::TestDatabase& db, const QStringList& args, const QString& respostas = {}) {
    QTemporaryDir config;
    db.disconnect();
    QProcess p;
    QStringList a{"--config", config.path()};
    if (!respostas.isEmpty()) a << "--answers" << respostas;
    p.start(ZOVRAN_CLI_PATH, a + args + QStringList{"--database", db.path()});
    EXPECT_TRUE(p.waitForFinished(60000));
    db.reconnect();
    Saida s;
    s.status = p.exitCode();
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The lines without the signature question and its answer (asked once per print: no record yet).
QStringList semPergunta(const QStringList& linhas) {
    QStringList out;
    int perguntas = 0;
    for (const QString& l : linhas) {
        if (l.startsWith("MSG Definir Assinaturas?|question|")) {
            ++perguntas;
            continue;
        }
        if (l == "ANS no") continue;
        out << l;
    }
    EXPECT_EQ(perguntas, 1);
    return out;
}

// The text of each page of a PDF.
QStringList paginas(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
}

}  // namespace

TEST(CliRazao, PrefixOneInMarchFromPageFive) {
    auto db = test::municipioRazao();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    // "Definir Assinaturas?" answered No: the print goes on with the file as it is.
    const auto s = roda(*db, {"razao", "--account", "1", "--from", "01/03/2015", "--to", "31/03/2015", "--first-page", "5",
                              "--dump", "--pdf", pdf},
                        "n");
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    EXPECT_EQ(semPergunta(s.linhas), (QStringList{"CONTA 111110101|CAIXA|1,005.00|D", "ROW 15/03/2015|2|300.00|0.00|1,305.00|D",
                                     "RODAPE 300.00|0.00|300.00|D", "CONTA 111110102|BANCOS|100.00|D",
                                     "ROW 10/03/2015|1|500.00|0.00|600.00|D", "ROW 20/03/2015|1|0.00|1,200.25|600.25|C",
                                     "ROW 05/03/2015|2|10.00||590.25|C", "RODAPE 510.00|1,200.25|690.25|C",
                                     "FILE " + pdf}))
        << s.linhas.join("\n").toStdString();
    const QStringList texto = paginas(pdf);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto[0].contains("RAZÃO")) << texto[0].toStdString();
    EXPECT_TRUE(texto.join("").contains(QRegularExpression("590.25\\s+C"))) << "the balance below zero, unsigned";
    EXPECT_FALSE(texto.join("").contains("-590.25"));
}

TEST(CliRazao, UsageErrors) {
    auto db = test::municipioRazao();
    EXPECT_EQ(roda(*db, {"razao", "--scope", "todas"}).status, 64);
    EXPECT_EQ(roda(*db, {"razao", "--types", "1,x"}).status, 64);
    EXPECT_EQ(roda(*db, {"razao", "--tag", "12"}).status, 64);
    const auto s = roda(*db, {"razao", "--from", "31/02/2015"}, "n");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.linhas.filter("ERR "), QStringList{"ERR '31/02/2015' is not a valid date"}) << s.linhas.join("\n").toStdString();
}

TEST(CliRazao, DrillDownOfJanuaryFromTheTrialBalanceWindow) {
    auto db = test::municipioRazao(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (40, 40, 1, "
        "'2015-01-15', '111110102', 4, 7.00, 0, 'JANEIRO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (41, 41, 1, "
        "'2015-01-20', '111110102', 32, 1000.00, 0, 'FORA DO MES');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (42, 42, 2, "
        "'2015-01-16', '111110102', 4, 3.00, 0, 'OUTRA ENTIDADE');"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('450000000', 'VPA TITULO', 'S', NULL, 'P', "
        "'400000000');"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (1, 1, "
        "'111110102', 'F', 0, 7, 0, 7);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (1, 1, "
        "'450000000', '-', 0, 0, 0, 0);");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("razao.pdf");
    const auto s = roda(*db, {"balancete-janela", "--month", "1", "--tipo", "0", "--entity", "1", "--dump", "--pdf", pdf,
                              "visualizar", "razao-conta", "111110102", "razao-conta", "450000000"},
                        "n");
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    QStringList razao;
    bool depois = false;
    for (const QString& l : s.linhas) {
        if (l.startsWith("RAZAO ")) depois = true;
        if (depois) razao << l;
    }
    razao = semPergunta(razao);
    // Entity 1 only, every type of the journal but 32, 33 and 34, from the second of January.
    EXPECT_EQ(razao, (QStringList{"RAZAO 02/01/2015|31/01/2015|1,4|0|1|111110102",
                                  "CONTA 111110102|BANCOS|0.00|D",
                                  "ROW 15/01/2015|1|7.00|0.00|7.00|D", "RODAPE 7.00|0.00|7.00|D", "FILE " + pdf,
                                  "MSG Atenção|info|PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                                  "ANALITICA! ESSA CONTA É SINTÉTICA!"}))
        << s.linhas.join("\n").toStdString();
}

#endif
