// zovran-cli validate and view on real files: exit codes, MSG lines, the PDF's text.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/ExecutaCli.h"

namespace {

// Runs the command-line program's validate and view commands on a trial-balance fixture and on
// altered copies of it, and checks the exit status and the printed text. cli() starts one run and
// returns its status and output; copyWith() makes the input that should fail by swapping one piece
// of the fixture's bytes. The tests share only the constants below: each makes its own temporary
// directory, which is removed with its files when the test ends.
const QString kFix = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit");
const QString kBalancete = kFix + "/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml";

using zovran::test::SaidaCli;

SaidaCli cli(const QStringList& args) { return zovran::test::executaPrograma(QStringLiteral(ZOVRAN_CLI), args); }

// Replaces every occurrence of `from`; when there is none, the copy silently equals the fixture.
// The name is fixed, so a second call with the same directory overwrites the first copy, and each
// copy must be used before the next is made. `out` is flushed and closed on return, before the
// path reaches the program. The checks are EXPECT because gtest's ASSERT macros need a function
// returning void.
QString copyWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to) {
    QFile in(kBalancete);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes.replace(from, to);
    const QString path = dir.filePath("copia.xml");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

}  // namespace

TEST(Cli, ValidateOutcomes) {
    QTemporaryDir dir;
    const QString xsd = kFix + "/xsd";
    SaidaCli ok = cli({"validate", kBalancete, "--xsd", xsd});
    EXPECT_EQ(ok.status, 0) << ok.saida.toStdString();
    EXPECT_EQ(ok.saida, QStringLiteral("MSG Atenção|info|Arquivo validado!\n"));

    SaidaCli bad = cli({"validate", copyWith(dir, "<MovimentoDebito>300.50<", "<MovimentoDebito>1,50<"), "--xsd", xsd});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.saida.startsWith(QStringLiteral("MSG Atenção|warning|Arquivo inválido! \\rLINHA:21\\r")))
        << bad.saida.toStdString();
    EXPECT_TRUE(bad.saida.contains("'1,50' is not a valid value")) << bad.saida.toStdString();

    SaidaCli noXsd =
        cli({"validate", copyWith(dir, "ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "ZOVRAN_PRECATORIOS_2015_A.XSD"), "--xsd",
             xsd});
    EXPECT_EQ(noXsd.status, 1) << "only the form was checked: not a valid file";
    EXPECT_TRUE(noXsd.saida.contains("MSG Atenção|warning|Localize o arquivo ")) << noXsd.saida.toStdString();
    EXPECT_TRUE(noXsd.saida.contains("somente a forma do XML foi verificada"));
}

TEST(Cli, ValidateRefusesDoctypeWithoutReadingTheEntity) {
    QTemporaryDir dir;
    // The entity names a FIFO: reading it would block the command until the test's time-out.
    const QString fifo = dir.filePath("fifo");
    // Must be an ASSERT: without the FIFO, opening the entity could not block and the test would
    // prove nothing.
    ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
    const QString file = dir.filePath("doctype.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"" + QFile::encodeName(fifo) +
            "\">]>\n<a>&e;</a>\n");
    // `f` lives until the test ends, so without this close the buffered bytes might not be on disk
    // when the program reads the file.
    f.close();
    SaidaCli r = cli({"validate", file, "--xsd", kFix + "/xsd"});
    EXPECT_EQ(r.status, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains("DOCTYPE")) << r.saida.toStdString();
}

TEST(Cli, ViewWritesTheTrialBalancePdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("visao.pdf");
    SaidaCli r = cli({"view", kBalancete, "--pdf", pdf, "--cliente", "PREFEITURA DE TESTE"});
    ASSERT_EQ(r.status, 0) << r.saida.toStdString();
    EXPECT_EQ(r.saida, "FILE " + pdf + "\n");
    QProcess pt;
    pt.start("pdftotext", {"-layout", pdf, "-"});
    // Also false when pdftotext could not be started, so a missing tool fails here rather than as
    // missing text below.
    ASSERT_TRUE(pt.waitForFinished(30000));
    const QString text = QString::fromUtf8(pt.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("CONTAS CONTÁBEIS")));
    // The view groups thousands with a comma: the file's 1100.50 is printed as 1,100.50.
    EXPECT_TRUE(text.contains("1,100.50"));
    EXPECT_TRUE(text.contains("(600.00)"));

    SaidaCli missing = cli({"view", dir.filePath("nada.xml"), "--pdf", pdf});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.saida, QStringLiteral("MSG Atenção|warning|Informe qual xml você deseja visualizar!\n"));
}

// The same checks against the layouts' fixture schemas, where amounts are typed decimals.
TEST(Cli, ValidateAgainstTheLayoutFixtureSchemas) {
    QTemporaryDir dir;
    const QString xsd = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
    SaidaCli ok = cli({"validate", kBalancete, "--xsd", xsd});
    EXPECT_EQ(ok.status, 0) << ok.saida.toStdString();
    EXPECT_EQ(ok.saida, QStringLiteral("MSG Atenção|info|Arquivo validado!\n"));

    const struct {
        const char* from;
        const char* to;
        const char* value;
        int line;
    } cases[] = {
        {"<MovimentoDebito>300.50<", "<MovimentoDebito>1,50<", "'1,50'", 21},
        {"<SaldoFinal>1100.50<", "<SaldoFinal>1.100,50<", "'1.100,50'", 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        SaidaCli bad = cli({"validate", copyWith(dir, c.from, c.to), "--xsd", xsd});
        EXPECT_EQ(bad.status, 1) << bad.saida.toStdString();
        EXPECT_TRUE(
            bad.saida.startsWith(QStringLiteral("MSG Atenção|warning|Arquivo inválido! \\rLINHA:%1\\r").arg(c.line)))
            << bad.saida.toStdString();
        EXPECT_TRUE(bad.saida.contains(QStringLiteral("\\rCAUSA DO ERRO:"))) << bad.saida.toStdString();
        EXPECT_TRUE(bad.saida.contains(QString::fromLatin1(c.value) + " is not a valid value"))
            << bad.saida.toStdString();
        // Drops the pattern's closing `<`, so the search is for `<MovimentoDebito>1,50`.
        EXPECT_TRUE(bad.saida.contains(QString::fromLatin1(c.to).mid(0, QString::fromLatin1(c.to).size() - 1)))
            << "the source line follows the reason";
    }
}

// What stops the view is told by the application's handler, as in the editor's window.
TEST(Cli, ViewFailuresToldByTheHandler) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("visao.pdf");
    const struct {
        QByteArray from, to;
        QString out;
    } cases[] = {
        {"<SaldoFinal>1100.50<", "<SaldoFinal>1.100,50<",
         QStringLiteral("MSG Atenção|info|Data ou Número Inválido.\\r")},
        {"</MovimentoContabil>", "</MovimentoContabi>",
         QStringLiteral("MSG Atenção|info|O seguinte erro ocorreu...\\rErro:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        SaidaCli r = cli({"view", copyWith(dir, c.from, c.to), "--pdf", pdf});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.saida.startsWith(c.out)) << r.saida.toStdString();
        // One newline means one message and no FILE line after it.
        EXPECT_EQ(r.saida.count('\n'), 1) << r.saida.toStdString();
    }
}
