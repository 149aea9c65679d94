// zovran-cli validate and view on real files: exit codes, MSG lines, the PDF's text.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kFix = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xmledit");
// Built from kFix, which must stay above it: objects of one file are initialised in the order they
// are written.
const QString kBalancete = kFix + "/ZOVRAN_CONTASCONTABEIS_2015_A_01.xml";

// The code stays at -1 when the command did not start or did not finish in time. No test expects
// that value, so such a run fails its exit code check.
struct CliRun {
    int code = -1;
    QString out;
};

// Runs the command to its end and returns its exit code with its standard output read as UTF-8.
// Standard error is not part of the result, so the tests see only what the command prints as its
// answer.
CliRun cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ZOVRAN_CLI), args);
    CliRun r;
    // Leaving here returns the default result with an empty output; destroying the QProcess kills
    // a command that is still running.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Copies the trial balance with every occurrence of one text replaced. Each call in a test writes
// the same copia.xml, so a copy lasts until the next call; this works because cli() waits for the
// command to end. If the text is not found, the copy equals the fixture.
QString copyWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to)
{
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

} // namespace

// Exit code 0 is kept for a file checked against its schema. An invalid file and one checked for
// form alone both give 1, and the message tells them apart.
TEST(Cli, ValidateOutcomes)
{
    QTemporaryDir dir;
    const QString xsd = kFix + "/xsd";
    CliRun ok = cli({"validate", kBalancete, "--xsd", xsd});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();
    // A message is one line: MSG and the title, the icon and the text, separated by bars. The
    // comparison is exact, so nothing else may be printed.
    EXPECT_EQ(ok.out, QStringLiteral("MSG Atenção|info|Arquivo validado!\n"));

    CliRun bad = cli({"validate", copyWith(dir, "<MovimentoDebito>300.50<", "<MovimentoDebito>1,50<"), "--xsd", xsd});
    EXPECT_EQ(bad.code, 1);
    // The message's carriage returns are printed as a backslash and an r, which keeps a text of
    // several lines on one output line.
    EXPECT_TRUE(bad.out.startsWith(QStringLiteral("MSG Atenção|warning|Arquivo inválido! \\rLINHA:21\\r")))
        << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("'1,50' is not a valid value")) << bad.out.toStdString();

    // The copy names a layout that has no schema in the folder, so the command asks for the file
    // and then checks the form only.
    CliRun noXsd = cli({"validate", copyWith(dir, "ZOVRAN_CONTASCONTABEIS_2015_A.XSD", "ZOVRAN_PRECATORIOS_2015_A.XSD"),
                     "--xsd", xsd});
    EXPECT_EQ(noXsd.code, 1) << "only the form was checked: not a valid file";
    EXPECT_TRUE(noXsd.out.contains("MSG Atenção|warning|Localize o arquivo ")) << noXsd.out.toStdString();
    EXPECT_TRUE(noXsd.out.contains("somente a forma do XML foi verificada"));
}

TEST(Cli, ValidateRefusesDoctypeWithoutReadingTheEntity)
{
    QTemporaryDir dir;
    // The entity names a FIFO: reading it would block the command until the test's time-out.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
    const QString file = dir.filePath("doctype.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"" + QFile::encodeName(fifo) + "\">]>\n<a>&e;</a>\n");
    // The object lives until the end of the test, so without this close the command could find the
    // file still empty or incomplete.
    f.close();
    // Opening a FIFO that has no writer blocks. If the entity were read, cli() would give up after
    // 60 seconds with code -1 and no output, and both checks below would fail.
    CliRun r = cli({"validate", file, "--xsd", kFix + "/xsd"});
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("DOCTYPE")) << r.out.toStdString();
}

TEST(Cli, ViewWritesTheTrialBalancePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("visao.pdf");
    CliRun r = cli({"view", kBalancete, "--pdf", pdf, "--cliente", "PREFEITURA DE TESTE"});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    // On success the output is this single line with the path of the PDF, and no message.
    EXPECT_EQ(r.out, "FILE " + pdf + "\n");
    QProcess pt;
    pt.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pt.waitForFinished(30000));
    const QString text = QString::fromUtf8(pt.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("CONTAS CONTÁBEIS")));
    EXPECT_TRUE(text.contains("1,100.50"));
    EXPECT_TRUE(text.contains("(600.00)"));

    // A path that does not exist is answered like a missing choice, with the request to inform a
    // file, and not as a reading error.
    CliRun missing = cli({"view", dir.filePath("nada.xml"), "--pdf", pdf});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, QStringLiteral("MSG Atenção|warning|Informe qual xml você deseja visualizar!\n"));
}

// The same checks against the layouts' fixture schemas, where amounts are typed decimals.
TEST(Cli, ValidateAgainstTheLayoutFixtureSchemas)
{
    QTemporaryDir dir;
    const QString xsd = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
    CliRun ok = cli({"validate", kBalancete, "--xsd", xsd});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("MSG Atenção|info|Arquivo validado!\n"));

    // Each wrong amount uses the decimal comma, the second also a point for the thousands. The
    // closing "<" in the searched text fixes the whole value, so a longer number that begins alike
    // is not touched.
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
        CliRun bad = cli({"validate", copyWith(dir, c.from, c.to), "--xsd", xsd});
        EXPECT_EQ(bad.code, 1) << bad.out.toStdString();
        EXPECT_TRUE(bad.out.startsWith(QStringLiteral("MSG Atenção|warning|Arquivo inválido! \\rLINHA:%1\\r").arg(c.line)))
            << bad.out.toStdString();
        EXPECT_TRUE(bad.out.contains(QStringLiteral("\\rCAUSA DO ERRO:"))) << bad.out.toStdString();
        EXPECT_TRUE(bad.out.contains(QString::fromLatin1(c.value) + " is not a valid value")) << bad.out.toStdString();
        // Drops the final "<" of the replacement, so the text looked for is, for example,
        // "<MovimentoDebito>1,50".
        EXPECT_TRUE(bad.out.contains(QString::fromLatin1(c.to).mid(0, QString::fromLatin1(c.to).size() - 1)))
            << "the source line follows the reason";
    }
}

// What stops the view is told by the application's handler, as in the editor's window.
TEST(Cli, ViewFailuresToldByTheHandler)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("visao.pdf");
    const struct {
        QByteArray from, to;
        QString out;
    } cases[] = {
        {"<SaldoFinal>1100.50<", "<SaldoFinal>1.100,50<", QStringLiteral("MSG Atenção|info|Data ou Número Inválido.\\r")},
        {"</MovimentoContabil>", "</MovimentoContabi>", QStringLiteral("MSG Atenção|info|O seguinte erro ocorreu...\\rErro:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        // No PDF is expected, since the view stops before there is a report to write; the exit
        // code is 1 in both cases.
        CliRun r = cli({"view", copyWith(dir, c.from, c.to), "--pdf", pdf});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.startsWith(c.out)) << r.out.toStdString();
        // One line break means one message: the failure is told once, however many lines its text
        // has.
        EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
    }
}
