// The banded report through the real outputs: PDF text read back with pdftotext, and the
// spreadsheet's sheet XML read back from the .xlsx archive.
#include "platform/report/Report.h"
#include "SaidasLidas.h"
#include "support/FileSizeLimit.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::report;

namespace {

// Two accounts, the first with enough lines to fill more than a page.
Report sample(int firstGroupRows) {
    // The rows go in with equal CONTA values side by side, and the tests rely on that order for
    // one band per account. The amounts are chosen so that every expected total can be worked out
    // by hand from firstGroupRows.
    Report r;
    r.title = QStringLiteral("CONTAS CONTÁBEIS");
    r.titleNotes = {QStringLiteral("Obs: nota de teste.")};
    r.headerLines = {QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), QStringLiteral("CNPJ 00.000.000/0001-00")};
    r.footerLines = {QStringLiteral("/tmp/arquivo.xml")};
    // A fixed time keeps the output repeatable; the PDF test looks for it printed as 02/01/2026
    // 03:04:05.
    r.printedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    r.table = Table({"CONTA", "NOME", "VALOR"});
    // Takes the amount in cents and stores it with two decimals, so 150 becomes 1.50 and -123456
    // becomes -1234.56.
    auto add = [&r](const QString& conta, const QString& nome, qint64 cents) {
        const int row = r.table.appendRow();
        r.table.setText(row, "CONTA", conta);
        r.table.setText(row, "NOME", nome);
        r.table.setAmount(row, "VALOR", Decimal(cents, 2));
    };
    for (int i = 0; i < firstGroupRows; ++i) add("000111", QStringLiteral("linha %1").arg(i), 150);  // 1.50 each
    // The second account totals -1234.56 + 0.06 = -1234.50 whatever firstGroupRows is, so only the
    // first group's total and the grand total change between cases.
    add("000222", "credora", -123456);
    add("000222", "outra", 6);
    // The widths are shares of the line, not lengths: 1 + 3 + 1.5 = 5.5, so VALOR gets 1.5/5.5,
    // about 27 percent of it.
    r.columns = {{"CONTA", "Conta", 1, Align::Left, false},
                 {"NOME", "Nome", 3, Align::Left, false},
                 {"VALOR", "Valor", 1.5, Align::Right, true}};
    Group g;
    g.field = "CONTA";
    g.header = [](const Table& t, int row) { return QStringLiteral("CONTA %1").arg(t.text(row, "CONTA")); };
    g.columnTitles = true;
    g.sums = {"VALOR"};
    g.footerLabel = QStringLiteral("TOTAL DA CONTA");
    // A marked sum prints with (*) after it in the group footer. The tests use the mark to tell a
    // group total from a detail line showing the same figure.
    g.markedSums = {"VALOR"};
    r.groups = {g};
    r.summarySums = {"VALOR"};
    r.summaryLabel = QStringLiteral("TOTAL GERAL");
    return r;
}

}  // namespace

// Writes the sample once on one page and once over two, then checks the bands, totals, page
// numbering and metadata that outside PDF tools read back.
TEST(ReportPdf, TitleGroupTotalsAndPageNumbers) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // First total is rows x 1.50 and the grand total adds -1234.50: 3 rows give 4.50 and -1230.00,
    // 80 rows give 120.00 and -1114.50. Negative amounts are expected in parentheses with comma
    // thousands, so a change to the sample's amounts means working these strings out again.
    const struct {
        int rows;
        int pages;
        const char* firstTotal;
        const char* grand;
    } cases[] = {
        {3, 1, "4.50 (*)", "(1,230.00)"},
        {80, 2, "120.00 (*)", "(1,114.50)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const Report r = sample(c.rows);
        const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(c.rows));
        QString error;
        ASSERT_TRUE(writePdf(r, pdf, &error)) << error.toStdString();
        const QString text = test::saidaDe("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("CONTAS CONTÁBEIS"))) << text.toStdString();
        EXPECT_TRUE(text.contains("CONTA 000111"));
        EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de %1").arg(c.pages))) << text.left(600).toStdString();
        // The single arg call fills both markers, which gives the last page's number, such as
        // "Página 2 de 2".
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(c.pages)));
        // Catches a page total that is one too high, for instance from an empty page at the end.
        EXPECT_FALSE(text.contains(QStringLiteral("de %1").arg(c.pages + 1)));
        EXPECT_EQ(text.count(QStringLiteral("Obs: nota de teste.")), 1) << "title band only on the first page";
        EXPECT_EQ(text.count("PREFEITURA MUNICIPAL DE TESTE"), c.pages) << "page header on every page";
        EXPECT_TRUE(text.contains(c.firstTotal)) << text.toStdString();
        EXPECT_TRUE(text.contains("(1,234.50) (*)")) << "second group: -1234.56 + 0.06";
        // \Q and \E make the parentheses and the point of the amount literal; without them the
        // parentheses would be read as a regex group and would not match the printed ones.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL GERAL\\s+\\Q%1\\E").arg(c.grand))));
        EXPECT_TRUE(text.contains("02/01/2026 03:04:05"));
        const QString info = test::saidaDe("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(pdfCreator())) << info.toStdString();
        const QString meta = test::saidaDe("pdfinfo", {"-meta", pdf});
        EXPECT_TRUE(meta.contains("<dc:creator><rdf:Seq><rdf:li>" + pdfCreator())) << "author";
        // Part 1 with conformance B is how a file declares itself PDF/A-1b in its XMP metadata.
        EXPECT_TRUE(meta.contains("<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"));
        // The word boundary keeps an expected 1 from matching a count such as 12.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(c.pages))));
    }
}

TEST(ReportPdf, RowFilterAndUnwritableTarget) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    Report r = sample(3);
    // Keeps only the -1234.56 row. The amount is dereferenced without a check, which holds because
    // every sample row sets VALOR.
    r.rowFilter = [](const Table& t, int row) { return t.amount(row, "VALOR")->isNegative(); };
    const QString pdf = dir.filePath("f.pdf");
    ASSERT_TRUE(writePdf(r, pdf));
    const QString text = test::saidaDe("pdftotext", {"-layout", pdf, "-"});
    EXPECT_FALSE(text.contains("CONTA 000111"));
    // The total is 1,234.56 and not 1,234.50, which shows that the filtered 0.06 row is left out
    // of the sums as well as out of the lines.
    EXPECT_TRUE(text.contains("(1,234.56) (*)"));
    QString error;
    EXPECT_FALSE(writePdf(r, "/nonexistent-folder/x.pdf", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A PDF or a spreadsheet is delivered whole or not at all: a device that fails after some bytes, a
// folder that is not there or a folder in the way of the file leave the earlier file byte for byte,
// no temporary file beside it, and the failure says why in Portuguese.
TEST(ReportOutput, AFailedWriteLeavesTheEarlierFileAndSaysWhy) {
    test::aplicacaoGrafica();
    using Writer = bool (*)(const Report&, const QString&, QString*);
    // Both writers share one signature, so the same failures run against each. A call through the
    // pointer has no default arguments, so the error string must be passed every time.
    const struct {
        const char* nome;
        Writer escreve;
    } saidas[] = {{"pdf", &writePdf}, {"xlsx", &writeXlsx}};
    const QByteArray anterior("o relatório anterior\r\n\0\xff", 24);
    for (const auto& s : saidas) {
        // A new folder for each writer, so the listings below can expect the target as the only
        // file.
        QTemporaryDir dir;
        const QString alvo = dir.filePath(QStringLiteral("RELATORIO.") + QLatin1String(s.nome));
        // The file closes when the lambda returns, so the earlier content is on disk before a
        // writer runs. ASSERT_TRUE needs the lambda to return void.
        auto grava = [&] {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        };
        grava();
        // 400 lines make both formats larger than the 4 KiB limit used below; the size check at
        // the end of the loop confirms it.
        const Report r = sample(400);
        {
            SCOPED_TRACE(std::string(s.nome) + ": a device that fails after 4 KiB");
            QString erro;
            {
                // The limit is confined to this inner block because the last write of the loop has
                // to go past 4 KiB and succeed.
                test::FileSizeLimit limite(4 * 1024);
                ASSERT_TRUE(limite.ok());
                EXPECT_FALSE(s.escreve(r, alvo, &erro));
            }
            EXPECT_EQ(erro, "Não foi possível gravar o arquivo " + alvo +
                                ". O arquivo passou do tamanho máximo que o sistema permite gravar.");
            // Hidden is included because a temporary file with a dot name would otherwise be
            // missing from the listing.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(alvo).fileName()});
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), anterior);
        }
        {
            SCOPED_TRACE(std::string(s.nome) + ": a folder that is not there");
            // Two levels are missing, and the message is expected to name the whole parent folder,
            // not just the first missing part.
            const QString ausente = dir.filePath("nao/existe/R.") + QLatin1String(s.nome);
            QString erro;
            EXPECT_FALSE(s.escreve(r, ausente, &erro));
            EXPECT_EQ(erro, "Não foi possível gravar o arquivo " + ausente + ". A pasta " + dir.filePath("nao/existe") +
                                " não existe.");
        }
        {
            SCOPED_TRACE(std::string(s.nome) + ": a folder in the way");
            const QString pasta = dir.filePath("PASTA.") + QLatin1String(s.nome);
            ASSERT_TRUE(QDir().mkpath(pasta));
            QString erro;
            EXPECT_FALSE(s.escreve(r, pasta, &erro));
            EXPECT_EQ(erro,
                      "Não foi possível gravar o arquivo " + pasta + ". Já existe uma pasta com o nome " + pasta + ".");
            // Nothing may be left inside the folder that blocked the write either.
            EXPECT_TRUE(QDir(pasta).isEmpty());
        }
        // And written whole when nothing stands in the way: the earlier file replaced.
        QString erro;
        ASSERT_TRUE(s.escreve(r, alvo, &erro)) << erro.toStdString();
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Also proves the first case: a report under 4 KiB would never have reached the limit.
        EXPECT_GT(f.size(), 4 * 1024);
        EXPECT_NE(f.readAll(), anterior);
        // PASTA is a folder, so the Files filter skips it; a temporary file left by any of the
        // earlier failures would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(alvo).fileName()});
    }
}

TEST(ReportXlsx, AccountCodesAreTextAndAmountsNumbers) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("r.xlsx");
    QString error;
    ASSERT_TRUE(writeXlsx(sample(2), xlsx, &error)) << error.toStdString();
    const QString sheet = test::saidaDe("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    // Text cells hold only an index into this part, so words are searched for here and numbers in
    // the sheet.
    const QString strings = test::saidaDe("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
    // "000111" kept with its zeros as a shared string, never a number cell.
    EXPECT_TRUE(strings.contains("<t>000111</t>")) << strings.toStdString();
    EXPECT_FALSE(sheet.contains("<v>111</v>"));
    // Number cells carry the plain value, without the trailing zero, thousands commas or
    // parentheses of the PDF.
    EXPECT_TRUE(sheet.contains("<v>1.5</v>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<v>-1234.56</v>"));
    EXPECT_TRUE(sheet.contains("<v>3</v>")) << "group total of 2 x 1.50";
    EXPECT_TRUE(strings.contains("TOTAL DA CONTA"));

    EXPECT_FALSE(writeXlsx(sample(1), "/nonexistent-folder/x.xlsx", &error));
    EXPECT_FALSE(error.isEmpty());
}

// An amount is never shortened: it prints whole in the largest size that fits its column; past the
// floor size it takes room from its neighbour text column, never from another amount (which then
// goes smaller still), and two amounts never touch. The same for a detail line, a footer line and
// the footer's totals.
TEST(ReportPdf, AnAmountPrintsWholeInTheLargestSizeThatFits) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    const qreal page = 190;  // portrait A4 less the 10 mm margins
    // Each of the two amount columns is columnMm wide. At 40 the amount fits at body size, at 29
    // it must shrink, and at 12 even the floor size is too wide for the column.
    const struct {
        qreal columnMm;
        bool normalSize;     // every amount at the body size
        bool intoNeighbour;  // the first amount takes room from the text column on its left
    } cases[] = {{40, true, false}, {29, false, false}, {12, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columnMm);
        Report r;
        r.title = QStringLiteral("VALORES");
        r.table = Table({"NOME", "A", "B", "N"});
        const int row = r.table.appendRow();
        const Decimal wide = Decimal::parse("-999999999999.99");
        r.table.setText(row, "NOME", QStringLiteral("CONTA DE NOME LONGO"));
        r.table.setAmount(row, "A", wide);
        r.table.setAmount(row, "B", wide);
        r.table.setText(row, "N", "D");
        const qreal nature = 8;
        // The four widths add up to page, so the shares come out as real millimetres: with 40 mm
        // columns, NOME gets 190 - 80 - 8 = 102.
        r.columns = {{"NOME", "Nome", page - 2 * c.columnMm - nature, Align::Left, false},
                     {"A", "A", c.columnMm, Align::Right, true},
                     {"B", "B", c.columnMm, Align::Right, true},
                     {"N", "N", nature, Align::Left, false}};
        r.rowStyle = [](const Table&, int, int) {
            RowStyle s;
            s.bold = true;
            return s;
        };
        // With a single row in the group, the sums equal the detail amounts, so all three kinds of
        // line must show the same figure. The header says GRUPO so that CONTA, LINHA and TOTAL are
        // each found first on their own line.
        Group g;
        g.field = "NOME";
        g.header = [](const Table&, int) { return QStringLiteral("GRUPO"); };
        g.sums = {"A", "B"};
        g.footerLabel = QStringLiteral("TOTAL");
        g.footerLines = [](const Table&, const QList<int>&) {
            Line l;
            l.text = QStringLiteral("LINHA");
            l.cells = {{"A", "(999,999,999,999.99)"}, {"B", "(999,999,999,999.99)"}};
            return QList<Line>{l};
        };
        r.groups = {g};
        const QString pdf = dir.filePath(QStringLiteral("w%1.pdf").arg(c.columnMm));
        ASSERT_TRUE(writePdf(r, pdf));
        const QList<test::PdfWord> words = test::pdfWords(pdf, 1);
        // Turns millimetres from the left margin into points from the page edge. With 40 mm
        // columns, A starts at (10 + 102) * 72 / 25.4 = 317.5 pt, B at 430.9, and B ends at 544.3.
        const auto pt = [](qreal mm) { return (10 + mm) * 72 / 25.4; };
        const qreal aLeft = pt(page - 2 * c.columnMm - nature), bLeft = aLeft + c.columnMm * 72 / 25.4,
                    bRight = bLeft + c.columnMm * 72 / 25.4;
        for (const char* line : {"CONTA", "LINHA", "TOTAL"}) {
            SCOPED_TRACE(line);
            const auto label =
                std::find_if(words.cbegin(), words.cend(), [&](const test::PdfWord& w) { return w.text == line; });
            ASSERT_NE(label, words.cend()) << test::saidaDe("pdftotext", {"-layout", pdf, "-"}).toStdString();
            QList<test::PdfWord> amounts;
            // The label's own line is narrowed to words with 999, which drops the name and the D
            // of column N.
            for (const test::PdfWord& w : test::lineOf(words, *label))
                if (w.text.contains("999")) amounts << w;
            // Amounts that touched would be read as one word, and a broken one as more than two.
            ASSERT_EQ(amounts.size(), 2) << "both amounts whole, each one word";
            for (const test::PdfWord& a : amounts) {
                EXPECT_EQ(a.text, QStringLiteral("(999,999,999,999.99)"));
                // The label on the same line is the yardstick for body size, so no font size is
                // written into the test.
                if (c.normalSize)
                    EXPECT_NEAR(a.height() / label->height(), 1.0, 0.02);
                else
                    EXPECT_LT(a.height() / label->height(), 0.98);
            }
            EXPECT_GT(amounts[1].x0 - amounts[0].x1, 1.0) << "the two amounts keep a gap";
            EXPECT_LE(amounts[0].x1, bLeft);
            EXPECT_GE(amounts[1].x0, bLeft) << "the second amount stays in its column: its left neighbour is an amount";
            // Amounts are right-aligned, so extra room is taken only on the left, even though B
            // has a text column on its right.
            EXPECT_LE(amounts[1].x1, bRight);
            if (c.intoNeighbour) {
                EXPECT_LT(amounts[0].x0, aLeft) << "the first amount took room from the text column";
                // The floor is three quarters of the body size. The first amount stops shrinking
                // there and widens into NOME, while the second, with an amount on its left, has to
                // go smaller.
                EXPECT_NEAR(amounts[0].height() / label->height(), 0.75, 0.03) << "at the floor size";
                EXPECT_LT(amounts[1].height(), amounts[0].height()) << "the second one below the floor";
            } else {
                EXPECT_GE(amounts[0].x0, aLeft);
            }
        }
    }
}
