// zovran-cli razao and the trial-balance window's drill-down (balancete-janela ... razao-conta) as a
// user runs them: a separate process over the fixture database (the test lets go of the file
// meanwhile), the PDF read back with pdftotext.
#include "Razao.h"

#include "core/reports/Assinaturas.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/ExecutaCli.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef ZOVRAN_CLI_PATH

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

// Runs the command-line program on a fixture database and checks its exit status, its printed
// lines and the text of the PDF it writes. This helper adds --database with the fixture's path to
// the arguments, and respostas carries the answers to the questions the program asks. Tests that
// print without a signature record answer "n" and pass the lines through semPergunta before
// comparing them; paginas turns the PDF into one string per page. Rows a test needs beyond the
// fixture are stored before the program is started.
Saida roda(test::TestDatabase& db, const QStringList& args, const QString& respostas = {}) {
    return test::executaCli(ZOVRAN_CLI_PATH, db, args + QStringList{"--database", db.path()}, respostas);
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
    // Fails the test if the question was asked twice or not at all, so callers need no check of
    // their own. It is an EXPECT because an ASSERT returns without a value, which a function
    // returning a list cannot do.
    EXPECT_EQ(perguntas, 1);
    return out;
}

// The text of each page of a PDF.
QStringList paginas(const QString& pdf) {
    QProcess p;
    // -layout keeps a label and its amounts on the same line, as the patterns in the tests need,
    // and "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    // pdftotext ends each page with a form feed. Skipping the empty part after the last one makes
    // the size of the list the number of pages.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
}

}  // namespace

// The prefix 1 selects both 111110101 and 111110102. For the second the balance crosses zero:
// 100.00 D plus 500.00 is 600.00 D, less 1,200.25 is 600.25 C, plus 10.00 is 590.25 C. Amounts are
// printed without a sign and the letter D or C gives the side.
TEST(CliRazao, PrefixOneInMarchFromPageFive) {
    auto db = test::municipioRazao();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    // "Definir Assinaturas?" answered No: the print goes on with the file as it is.
    const auto s = roda(db->db,
                        {"razao", "--account", "1", "--from", "01/03/2015", "--to", "31/03/2015", "--first-page", "5",
                         "--dump", "--pdf", pdf},
                        "n");
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    // The third amount of RODAPE is the net movement of the period, not the closing balance:
    // 510.00 less 1,200.25 gives 690.25 C, while the account closes at 590.25 C. The rows are not
    // in plain date order: 05/03 comes after 20/03 because its second field is 2.
    EXPECT_EQ(semPergunta(s.linhas),
              (QStringList{"CONTA 111110101|CAIXA|1,005.00|D", "ROW 15/03/2015|2|300.00|0.00|1,305.00|D",
                           "RODAPE 300.00|0.00|300.00|D", "CONTA 111110102|BANCOS|100.00|D",
                           "ROW 10/03/2015|1|500.00|0.00|600.00|D", "ROW 20/03/2015|1|0.00|1,200.25|600.25|C",
                           "ROW 05/03/2015|2|10.00||590.25|C", "RODAPE 510.00|1,200.25|690.25|C", "FILE " + pdf}))
        << s.linhas.join("\n").toStdString();
    const QStringList texto = paginas(pdf);
    ASSERT_FALSE(texto.isEmpty());
    // One account per page, numbered from 5.
    ASSERT_EQ(texto.size(), 2) << texto.join("\n=====\n").toStdString();
    EXPECT_TRUE(texto[0].contains("RAZÃO")) << texto[0].toStdString();
    EXPECT_TRUE(texto[0].contains("Página: 5"));
    EXPECT_TRUE(texto[1].contains("Página: 6"));
    // Checks both presence and absence, so an account running over onto the other's page would
    // fail.
    EXPECT_TRUE(texto[0].contains("111110101") && !texto[0].contains("111110102"));
    EXPECT_TRUE(texto[1].contains("111110102") && !texto[1].contains("111110101"));
    EXPECT_TRUE(texto[1].contains("RAZÃO")) << "the title on every page";
    EXPECT_TRUE(texto[1].contains(QRegularExpression("SALDO ATUAL\\.*\\s+590.25 C"))) << texto[1].toStdString();
    EXPECT_TRUE(texto.join("").contains(QRegularExpression("590.25\\s+C"))) << "the balance below zero, unsigned";
    EXPECT_FALSE(texto.join("").contains("-590.25"));
}

// The same account has a movement of 300.00 in the consolidated March report but none within
// entity 1. It must still get a page, with equal opening and closing balances and zero movement;
// the net amount and its side are then left empty in the dump.
TEST(CliRazao, AnAccountWithoutEntriesInThePeriodPrintsItsBalance) {
    auto db = test::municipioRazao();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    const auto s = roda(db->db,
                        {"razao", "--scope", "entidade", "--entity", "1", "--account", "111110101", "--from",
                         "01/03/2015", "--to", "31/03/2015", "--dump", "--pdf", pdf},
                        "n");
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    EXPECT_EQ(semPergunta(s.linhas),
              (QStringList{"CONTA 111110101|CAIXA|1,005.00|D", "RODAPE 0.00|0.00||", "FILE " + pdf}))
        << s.linhas.join("\n").toStdString();
    const QStringList texto = paginas(pdf);
    // Stops here if the page count differs, since the lines below index the list.
    ASSERT_EQ(texto.size(), 1) << texto.join("\n=====\n").toStdString();
    const QString p = texto[0];
    EXPECT_TRUE(p.contains("111110101") && p.contains("CAIXA")) << p.toStdString();
    EXPECT_TRUE(p.contains(QRegularExpression("SALDO ANTERIOR[ .]*\\s+1,005.00\\s+D"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QRegularExpression("MOVIMENTO PERIODO[ .]*\\s+0.00\\s+0.00"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QRegularExpression("SALDO ATUAL[ .]*\\s+1,005.00\\s+D"))) << p.toStdString();
}

// Three runs over one database: the consolidated report with each of the two stored layouts, then
// an entity that has no signature record. The inserts and the record are finished in the inner
// block before the first run.
TEST(CliRazao, SignaturesOfTheRecordAndTheStoredLayout) {
    auto db = test::municipioRazao();
    {
        // The consolidated record: the left and the right block print, the centre one does not.
        datapacket::Table cds;
        reports::CadastroAssinaturas cadastro(db->cn(), QFileInfo(db->db.path()).absolutePath() + "/", cds);
        cadastro.carrega();
        reports::BlocosAssinatura b;
        // The first field says whether the block prints. The second block is filled in but
        // switched off, so its name must be missing from the PDF.
        b[0] = {true, "ANA PREFEITA", "PREFEITA", "111.111.111-11", 1};
        b[1] = {false, "BRUNO CONTADOR", "CONTADOR", "222.222.222-22", 2};
        b[2] = {true, "CARLA TESOUREIRA", "TESOUREIRA", "333.333.333-33", 3};
        // "0" is the key of the consolidated record, the one found by the runs without --scope.
        cadastro.grava("0", b);
        // Two stored layouts of the ledger; --layout chooses one by its name.
        const QByteArray largo =
            "<zovran-layout version=\"1\"><element name=\"ppLabel1\" text=\"RAZAO LARGO\"/>"
            "<column field=\"UG\" visible=\"false\"/></zovran-layout>";
        const QByteArray outro =
            "<zovran-layout version=\"1\"><element name=\"ppLabel1\" text=\"RAZAO OUTRO\"/></zovran-layout>";
        // CODIGO numbers the two layouts 1 and 2 in the same folder; NOME is what --layout is
        // matched with.
        int codigo = 1;
        for (const auto& [nome, layout] : {std::pair{"LARGO", largo}, std::pair{"OUTRO", outro}})
            db::exec(
                db->cn(),
                "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, COMPONENTE, "
                "PADRAO) VALUES (0, ?, ?, 1, 42000, ?, 'FRMRAZAO', 'RELATORIO', 'S')",
                {codigo++, QString(nome), layout});
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    auto s = roda(db->db, {"razao", "--account", "11111010", "--to", "31/01/2015", "--layout", "OUTRO", "--pdf", pdf});
    EXPECT_EQ(s.status, 0) << s.erros.toStdString() << s.linhas.join("\n").toStdString();
    // Without --dump the only line is the file written.
    EXPECT_EQ(s.linhas, QStringList{"FILE " + pdf}) << "the record exists: no question";
    QString texto = paginas(pdf).join("");
    EXPECT_TRUE(texto.contains("ANA PREFEITA") && texto.contains("111.111.111-11"));
    EXPECT_TRUE(texto.contains("CARLA TESOUREIRA"));
    EXPECT_FALSE(texto.contains("BRUNO CONTADOR"));
    EXPECT_TRUE(texto.contains("RAZAO OUTRO"));
    // OUTRO changes just the title and keeps the UG column, which LARGO hides. Finding the heading
    // here gives meaning to its absence in the second run.
    EXPECT_TRUE(texto.contains(QRegularExpression("\\bUG\\b")));

    const QString xlsx = dir.filePath("r.xlsx");
    s = roda(db->db, {"razao", "--account", "11111010", "--to", "31/01/2015", "--layout", "LARGO", "--pdf", pdf,
                      "--xlsx", xlsx});
    // One run can write both files, reported with the PDF first. The PDF path is reused, so the
    // text read next is that of the new layout.
    EXPECT_EQ(s.linhas, (QStringList{"FILE " + pdf, "FILE " + xlsx}));
    EXPECT_GT(QFileInfo(xlsx).size(), 0);
    texto = paginas(pdf).join("");
    EXPECT_TRUE(texto.contains("RAZAO LARGO"));
    EXPECT_FALSE(texto.contains(QRegularExpression("\\bUG\\b"))) << texto.toStdString();

    // An entity without a record: "Definir Assinaturas?" Yes opens the signature dialog (none on the
    // command line) and the report prints without signatures.
    s = roda(db->db,
             {"razao", "--scope", "entidade", "--entity", "1", "--account", "11111010", "--to", "31/01/2015",
              "--layout", "OUTRO", "--pdf", pdf},
             "y");
    EXPECT_EQ(s.status, 0);
    texto = paginas(pdf).join("");
    // The consolidated signatures do not stand in for those an entity lacks.
    EXPECT_FALSE(texto.contains("ANA PREFEITA"));
    EXPECT_FALSE(texto.contains("CARLA TESOUREIRA"));
}

// Wrong arguments end with status 64, the conventional code for a usage error.
TEST(CliRazao, UsageErrors) {
    auto db = test::municipioRazao();
    EXPECT_EQ(roda(db->db, {"razao", "--scope", "todas"}).status, 64);
    EXPECT_EQ(roda(db->db, {"razao", "--types", "1,x"}).status, 64);
    EXPECT_EQ(roda(db->db, {"razao", "--tag", "12"}).status, 64);
    // The date has the right form but is not in the calendar. The error is the only line printed,
    // so the program stops before the signature question although an answer is supplied.
    const auto s = roda(db->db, {"razao", "--from", "31/02/2015"}, "n");
    EXPECT_EQ(s.status, 64);
    EXPECT_EQ(s.linhas, QStringList{"ERR data inválida em --from: 31/02/2015 (dd/mm/aaaa)"})
        << s.linhas.join("\n").toStdString();
}

TEST(CliRazao, DrillDownOfJanuaryFromTheTrialBalanceWindow) {
    auto db = test::municipioRazao(
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (40, 40, 1, "
        "'2015-01-15', '111110102', 4, 7.00, 0, 'JANEIRO');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (41, 41, 1, "
        "'2015-01-20', '111110102', 32, 1000.00, 0, 'FORA DO MES');"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (42, 42, 2, "
        "'2015-01-16', '111110102', 4, 3.00, 0, 'OUTRA ENTIDADE');"
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('450000000', 'VPA TITULO', 'S', NULL, "
        "'P', "
        "'400000000');"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (1, 1, "
        "'111110102', 'F', 0, 7, 0, 7);"
        "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (1, 1, "
        "'450000000', '-', 0, 0, 0, 0);");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("razao.pdf");
    // Two drill-downs in one run: the first account opens its ledger, the second is synthetic and
    // must give just the message.
    const auto s = roda(db->db,
                        {"balancete-janela", "--month", "1", "--tipo", "0", "--entity", "1", "--dump", "--pdf", pdf,
                         "visualizar", "razao-conta", "111110102", "razao-conta", "450000000"},
                        "n");
    EXPECT_EQ(s.status, 0) << s.erros.toStdString();
    QStringList razao;
    bool depois = false;
    for (const QString& l : s.linhas) {
        // The window prints its own lines before the drill-down, so collecting starts at the first
        // RAZAO line and goes on to the end, the message included.
        if (l.startsWith("RAZAO ")) depois = true;
        if (depois) razao << l;
    }
    // semPergunta expects exactly one question, which also shows that the synthetic account
    // started no second print.
    razao = semPergunta(razao);
    // Entity 1 only, every type of the journal but 32, 33 and 34, from the second of January.
    EXPECT_EQ(razao, (QStringList{"RAZAO 02/01/2015|31/01/2015|1,4|0|1|111110102", "CONTA 111110102|BANCOS|0.00|D",
                                  "ROW 15/01/2015|1|7.00|0.00|7.00|D", "RODAPE 7.00|0.00|7.00|D", "FILE " + pdf,
                                  "MSG Atenção|info|PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA "
                                  "ANALITICA! ESSA CONTA É SINTÉTICA!"}))
        << s.linhas.join("\n").toStdString();
}

#endif
