// The report's bands beyond the plain lines, read back from real outputs: PDF text (pdftotext, with
// word boxes for sizes), its fonts (pdffonts) and images (pdfimages), a rendered page's pixels
// (pdftoppm) for shading, and the spreadsheet's sheet XML.
#include "platform/report/Report.h"
#include "SaidasLidas.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::report;

namespace {

// Pages count from 1 and the text goes to standard output. The -layout option keeps what is
// printed on one line together, which lets the tests match a label and its amount with blanks
// between them.
QString pageText(const QString& pdf, int page) {
    return test::saidaDe("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Gives -1 when pdfinfo prints no page count, as for a file that cannot be read; no expected
// number of pages equals it, so the comparison fails.
int pdfPages(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(test::saidaDe("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Three accounts of a ledger-like printout: two rows each, amounts in cents.
Report ledger() {
    Report r;
    r.title = QStringLiteral("R A Z Ã O");
    r.headerLines = {QStringLiteral("MUNICÍPIO DE TESTE")};
    r.printedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    r.pageNumberFormat = QStringLiteral("Página: %1");
    r.table = Table({"BALCO", "UG", "DATAE", "DISCRI", "DEBIT"});
    // The rows are sorted by BALCO, so each account is one unbroken group, and row numbers count
    // from 0: rows 0 and 1 are account 111, 2 and 3 are 222, 4 and 5 are 333. Tests change rows by
    // these numbers. An amount is cents with a scale of 2, so 1000 prints as 10.00.
    const struct {
        const char* balco;
        const char* ug;
        const char* date;
        const char* text;
        qint64 cents;
    } rows[] = {
        {"111", "1", "02/03/2015", "PRIMEIRO LANCAMENTO", 1000}, {"111", "2", "03/03/2015", "SEGUNDO LANCAMENTO", 250},
        {"222", "1", "04/03/2015", "TERCEIRO LANCAMENTO", 700},  {"222", "1", "05/03/2015", "QUARTO LANCAMENTO", 300},
        {"333", "3", "06/03/2015", "QUINTO LANCAMENTO", 5},      {"333", "3", "07/03/2015", "SEXTO LANCAMENTO", 5},
    };
    for (const auto& x : rows) {
        const int row = r.table.appendRow();
        r.table.setText(row, "BALCO", x.balco);
        r.table.setText(row, "UG", x.ug);
        r.table.setText(row, "DATAE", x.date);
        r.table.setText(row, "DISCRI", x.text);
        r.table.setAmount(row, "DEBIT", Decimal(x.cents, 2));
    }
    // The order fixes the letters in the spreadsheet: DATAE is A, DISCRI B, DEBIT C and UG D, and
    // tests search the sheet by them. BALCO is in the table but is not a column; it reaches the
    // page through the group.
    r.columns = {{"DATAE", "DATA", 1, Align::Left, false},
                 {"DISCRI", "HISTÓRICO", 4, Align::Left, false},
                 {"DEBIT", "DÉBITO", 1.5, Align::Right, true},
                 {"UG", "UG", 0.5, Align::Right, false}};
    Group g;
    g.field = "BALCO";
    g.newPage = true;
    g.header = [](const Table& t, int row) { return QStringLiteral("CONTA %1").arg(t.text(row, "BALCO")); };
    g.columnTitles = true;
    g.headerLines = [](const Table& t, int row) {
        Line l;
        l.text = QStringLiteral("SALDO ANTERIOR");
        l.cells.insert("DEBIT", QStringLiteral("ANT-%1").arg(t.text(row, "BALCO")));
        return QList<Line>{l};
    };
    // The footer receives the table's row numbers of the group, in printing order, and the last
    // one supplies the date: for account 111 it gives 2 linhas, última 03/03/2015. The call to
    // last() needs a list that is not empty.
    g.footerLines = [](const Table& t, const QList<int>& rows) {
        Line l;
        l.text = QStringLiteral("MOVIMENTO");
        l.cells.insert("DISCRI",
                       QStringLiteral("%1 linhas, última %2").arg(rows.size()).arg(t.text(rows.last(), "DATAE")));
        return QList<Line>{l};
    };
    r.groups = {g};
    return r;
}

}  // namespace

TEST(ReportBands, GroupsOnNewPagesWithHookLinesAndNumberOffset) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    // With a new page per account the three accounts take three pages; without it the six rows fit
    // on one. The first number moves the printed page numbers and not the number of pages:
    // starting at 5, the pages read 5, 6 and 7.
    const struct {
        int first;
        bool newPage;
        int pages;
    } cases[] = {{5, true, 3}, {1, true, 3}, {1, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.newPage);
        Report r = ledger();
        r.firstPageNumber = c.first;
        r.groups[0].newPage = c.newPage;
        const QString pdf = dir.filePath(QStringLiteral("l%1%2.pdf").arg(c.first).arg(c.newPage));
        ASSERT_TRUE(writePdf(r, pdf));
        ASSERT_EQ(pdfPages(pdf), c.pages);
        if (!c.newPage) {
            const QString all = pageText(pdf, 1);
            EXPECT_TRUE(all.contains("CONTA 111") && all.contains("CONTA 333"));
            continue;
        }
        const char* accounts[] = {"111", "222", "333"};
        for (int pg = 1; pg <= 3; ++pg) {
            const QString t = pageText(pdf, pg);
            EXPECT_TRUE(t.contains(QStringLiteral("Página: %1").arg(c.first + pg - 1))) << t.toStdString();
            EXPECT_EQ(t.count("CONTA "), 1) << "one account per page";
            const QString a = accounts[pg - 1];
            EXPECT_TRUE(t.contains("CONTA " + a));
            EXPECT_TRUE(t.contains(QRegularExpression("SALDO ANTERIOR\\s+ANT-" + a))) << t.toStdString();
            EXPECT_TRUE(t.contains(QRegularExpression("MOVIMENTO\\s+2 linhas")));
            // Header line, column titles, then the rows; the footer after the last row.
            EXPECT_LT(t.indexOf("CONTA " + a), t.indexOf(QStringLiteral("HISTÓRICO")));
            EXPECT_LT(t.indexOf(QStringLiteral("HISTÓRICO")), t.indexOf("SALDO ANTERIOR"));
            EXPECT_LT(t.indexOf("LANCAMENTO"), t.indexOf("MOVIMENTO"));
        }
        EXPECT_TRUE(pageText(pdf, 1).contains("03/03/2015"));
        EXPECT_TRUE(pageText(pdf, 2).contains(QRegularExpression("2 linhas, última 05/03/2015")));
    }
    // A format with the last page's number too.
    Report r = ledger();
    // Starting at 7, three pages end at 7 + 3 - 1 = 9. The second placeholder is that last printed
    // number, not the count of pages, so the first page reads 7/9.
    r.firstPageNumber = 7;
    r.pageNumberFormat = QStringLiteral("Folha %1/%2");
    const QString pdf = dir.filePath("total.pdf");
    ASSERT_TRUE(writePdf(r, pdf));
    EXPECT_TRUE(pageText(pdf, 1).contains("Folha 7/9"));
    EXPECT_TRUE(pageText(pdf, 3).contains("Folha 9/9"));
}

TEST(ReportBands, AHiddenRowOpensAndClosesItsGroupWithoutALine) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    Report r = ledger();
    r.groups[0].newPage = true;
    // Account 222 keeps one row, which only stands for the account.
    const int oculta = 2;
    r.table.setText(oculta, "DISCRI", QStringLiteral("LINHA OCULTA"));
    // Row 3 leaves account 222 for an account 999 of its own, which makes four groups in the order
    // 111, 222, 999, 333 and so four pages, with 222 on the second.
    r.table.setText(3, "BALCO", QStringLiteral("999"));
    r.rowStyle = [oculta](const Table&, int row, int) {
        RowStyle st;
        st.hidden = row == oculta;
        return st;
    };
    const QString pdf = dir.filePath("oculta.pdf");
    ASSERT_TRUE(writePdf(r, pdf));
    ASSERT_EQ(pdfPages(pdf), 4);
    const QString t = pageText(pdf, 2);
    EXPECT_TRUE(t.contains("CONTA 222")) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("SALDO ANTERIOR\\s+ANT-222"))) << t.toStdString();
    // The hidden row still counts as a row of its group: the footer hook gets a list of one and
    // reads the date from it, although neither its text nor its amount, 700 cents or 7.00, is
    // printed.
    EXPECT_TRUE(t.contains(QRegularExpression("MOVIMENTO\\s+1 linhas, última 04/03/2015"))) << t.toStdString();
    EXPECT_FALSE(t.contains("LINHA OCULTA")) << t.toStdString();
    EXPECT_FALSE(t.contains("7.00")) << t.toStdString();
    EXPECT_TRUE(pageText(pdf, 3).contains("CONTA 999"));
}

TEST(ReportBands, RowStyleShadesEmboldensAndSizes) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    const QColor grey(200, 230, 250);  // a tint no anti-aliased black text makes
    // Renders the first page to an image and counts the pixels whose colour is exactly the tint.
    // With -singlefile pdftoppm adds no page number to the name, so the image is prefix.png,
    // overwritten at each call.
    auto shadeCount = [&](const QString& pdf) {
        const QString prefix = dir.filePath("pix");
        test::saidaDe("pdftoppm", {"-r", "40", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix});
        const QImage img(prefix + ".png");
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == grey;
        return n;
    };
    Report plain = ledger();
    plain.groups[0].newPage = false;
    const QString plainPdf = dir.filePath("plain.pdf");
    ASSERT_TRUE(writePdf(plain, plainPdf));
    EXPECT_EQ(shadeCount(plainPdf), 0);

    Report styled = plain;
    // Two separate effects in one report: odd positions get the tint, position 0 gets a larger
    // font. The colour is captured by value, as the function is called later, while the report is
    // written.
    styled.rowStyle = [grey](const Table& t, int, int index) {
        RowStyle s;
        if (index % 2 == 1) s.shade = grey;
        if (index == 0) s.fontSize = 16;
        Q_UNUSED(t);
        return s;
    };
    const QString styledPdf = dir.filePath("styled.pdf");
    ASSERT_TRUE(writePdf(styled, styledPdf));
    EXPECT_GT(shadeCount(styledPdf), 500) << "three shaded lines";

    // Word boxes: the first row's words are twice as tall as the second row's.
    const QString boxes = test::saidaDe("pdftotext", {"-bbox", "-f", "1", "-l", "1", styledPdf, "-"});
    // Takes the difference of yMax and yMin from the box of the word, or -1 when the word is not
    // found. The ASSERT on the normal height keeps a missing word from being used as the divisor.
    auto heightOf = [&](const QString& word) {
        const auto m =
            QRegularExpression("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + word + "<").match(boxes);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    const double big = heightOf("PRIMEIRO"), normal = heightOf("SEGUNDO");
    ASSERT_GT(normal, 0) << boxes.toStdString();
    // A size of 16 gives twice the normal height, which puts the normal size at about 8; a change
    // of the default size shows up here.
    EXPECT_NEAR(big / normal, 2.0, 0.2);

    // Bold by field: only the text column of one row.
    Report bold = plain;
    bold.rowStyle = [](const Table& t, int row, int) {
        RowStyle s;
        if (t.text(row, "BALCO") == "222") s.fieldBold.insert("DISCRI", true);
        return s;
    };
    const QString boldPdf = dir.filePath("bold.pdf");
    ASSERT_TRUE(writePdf(bold, boldPdf));
    // In the sheet: the history cells (column B) of account 222's two rows move to the bold format.
    auto historyStyles = [&](const Report& x, const QString& name) {
        // Writes the workbook and counts the text cells of column B by their style number. In the
        // sheet XML t="s" marks a cell whose text lies in the shared strings, so numbers and empty
        // cells are left out.
        const QString xlsx = dir.filePath(name);
        EXPECT_TRUE(writeXlsx(x, xlsx));
        const QString sheet = test::saidaDe("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
        QMap<QString, int> count;
        for (const auto& m : QRegularExpression("<c r=\"B\\d+\" s=\"(\\d+)\" t=\"s\"").globalMatch(sheet))
            ++count[m.captured(1)];
        return count;
    };
    const QMap<QString, int> before = historyStyles(plain, "plain.xlsx"), after = historyStyles(bold, "bold.xlsx");
    ASSERT_EQ(before.size(), 2) << "titles (bold) and text cells";
    int moved = 0;
    // Two cells lose the text style and two gain the bold one, so |-2| + |2| = 4. The loop visits
    // the styles of the plain sheet, so a new third style would add nothing and give 2: the bold
    // cells must take the style the titles already use.
    for (auto it = before.cbegin(); it != before.cend(); ++it) moved += std::abs(after.value(it.key()) - it.value());
    EXPECT_EQ(moved, 4) << "two cells left the text format, two joined the bold one";
}

TEST(ReportBands, SubLinesUnderTheirRowByKey) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    Report r = ledger();
    r.groups[0].newPage = false;
    SubLines s;
    s.name = QStringLiteral("detalhe");
    s.table = Table({"CONTA", "ENT", "CORRENTE", "VALOR"});
    // The entries cover the ways a key can meet its rows: 111 with 2 gives two sub-lines to one
    // ledger row, 222 with 9 matches none and is not printed, and 333 with 3 matches two rows and
    // is printed under both.
    const struct {
        const char* conta;
        const char* ent;
        const char* text;
        qint64 cents;
    } subs[] = {{"111", "2", "CREDOR ALFA", 12345},
                {"111", "2", "CREDOR BETA", 1},
                {"222", "9", "SEM PAR", 7},
                {"333", "3", "CREDOR GAMA", 99}};
    for (const auto& x : subs) {
        const int row = s.table.appendRow();
        s.table.setText(row, "CONTA", x.conta);
        s.table.setText(row, "ENT", x.ent);
        s.table.setText(row, "CORRENTE", x.text);
        s.table.setAmount(row, "VALOR", Decimal(x.cents, 2));
    }
    // The two lists are paired by position: CONTA is compared with BALCO and ENT with UG, and both
    // must agree. Account 111 alone would not do, since its first row has UG 1 and gets no
    // sub-line.
    s.keys = {"CONTA", "ENT"};
    s.parentKeys = {"BALCO", "UG"};
    // The sub-columns have no place of their own on the page; under names the report column whose
    // place they take, which in the sheet puts VALOR in column C.
    Column text{"CORRENTE", {}, 1, Align::Left, false};
    text.under = "DISCRI";
    Column value{"VALOR", {}, 1, Align::Right, true};
    value.under = "DEBIT";
    s.columns = {text, value};
    r.subLines = {s};

    const QString pdf = dir.filePath("sub.pdf");
    ASSERT_TRUE(writePdf(r, pdf));
    const QString t = pageText(pdf, 1);
    EXPECT_TRUE(t.contains(QRegularExpression("CREDOR ALFA\\s+123.45"))) << t.toStdString();
    // Account 111's second row (UG 2) carries both, in the sub-table's order; the first row none.
    EXPECT_LT(t.indexOf("SEGUNDO"), t.indexOf("CREDOR ALFA"));
    EXPECT_LT(t.indexOf("CREDOR ALFA"), t.indexOf("CREDOR BETA"));
    EXPECT_LT(t.indexOf("CREDOR BETA"), t.indexOf("MOVIMENTO"));
    EXPECT_LT(t.indexOf("CREDOR GAMA"), t.indexOf("SEXTO")) << "under the first of account 333's two rows";
    EXPECT_EQ(t.count("CREDOR GAMA"), 2) << "both UG 3 rows of account 333 match";
    EXPECT_FALSE(t.contains("SEM PAR"));

    const QString xlsx = dir.filePath("sub.xlsx");
    ASSERT_TRUE(writeXlsx(r, xlsx));
    const QString sheet = test::saidaDe("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
    // The amount is a number in the sheet: the v element holds 123.45 itself, while a shared text
    // would leave an index into the shared strings there.
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"C\\d+\" s=\"\\d+\"><v>123.45</v>"))) << sheet.toStdString();

    r.sub("detalhe")->visible = false;
    ASSERT_TRUE(writePdf(r, pdf));
    EXPECT_FALSE(pageText(pdf, 1).contains("CREDOR"));
    EXPECT_EQ(r.sub("outro"), nullptr);
}

TEST(ReportBands, LogoRegionsStampsAndNamedParts) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    Report r = ledger();
    r.summarySums = {"DEBIT"};
    r.summaryLabel = QStringLiteral("TOTAL GERAL");
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    r.logo = logo;
    Region legend;
    legend.name = QStringLiteral("legenda");
    Line title;
    title.text = QStringLiteral("* ENT. (Lista de Entidades)");
    Line one;
    one.text = QStringLiteral("0001 - PREFEITURA");
    one.bold = false;
    legend.lines = {title, one};
    r.regions << legend;
    const struct {
        const char* name;
        Place place;
        const char* who;
    } sig[] = {{"esquerda", Place::Left, "ANA CONTADORA"},
               {"centro", Place::Center, "BIA PREFEITA"},
               {"direita", Place::Right, "CID TESOUREIRO"}};
    for (const auto& s : sig) {
        Region reg;
        reg.name = s.name;
        reg.place = s.place;
        Line name, role;
        name.text = s.who;
        role.text = QStringLiteral("CARGO");
        reg.lines = {name, role};
        r.regions << reg;
    }
    r.elements = {
        {"resolucao", QStringLiteral("Anexos - Resolução de teste"), true, 0, false, Align::Left, Band::Title},
        {"analitico", QStringLiteral("DEMONSTRATIVO ANALÍTICO"), true, 0, true, Align::Center, Band::Header}};
    r.footerStamps = {{QStringLiteral("MARCA - PROGRAMA - Script: 8600"), 2, 20, 7},
                      {QStringLiteral("Usuário: FULANO"), 6, 140, 6}};
    r.footerMinHeightMm = 10;

    struct Case {
        const char* what;
        std::function<void(Report&)> change;
        QStringList present, absent;
        // The images expected on one page. The value also names the output files and chooses the
        // branch of checks below, so a further case needs a value of its own.
        int images;
    };
    const QList<Case> cases = {
        {"all shown",
         [](Report& x) { x.logoVisible = true; },
         {"TOTAL GERAL", "Lista de Entidades", "0001 - PREFEITURA", "ANA CONTADORA", "BIA PREFEITA", "CID TESOUREIRO",
          "Anexos - Resolução de teste", "DEMONSTRATIVO ANALÍTICO", "Script: 8600", "Usuário: FULANO"},
         {},
         1},
        {"hidden by name",
         [](Report& x) {
             // Parts are reached by the names given above. logoVisible is not set in this case
             // although r has a logo, and no image is expected: a logo has to be switched on.
             x.summaryVisible = false;
             x.region("legenda")->visible = false;
             x.region("centro")->visible = false;
             x.element("resolucao")->visible = false;
             x.column("UG")->visible = false;
             x.footerStamps.clear();
         },
         {"ANA CONTADORA", "CID TESOUREIRO", "DEMONSTRATIVO ANALÍTICO"},
         {"TOTAL GERAL", "Lista de Entidades", "BIA PREFEITA", "Resolução", "Script:", "Usuário:"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report x = r;
        c.change(x);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.images));
        ASSERT_TRUE(writePdf(x, pdf));
        const int pages = pdfPages(pdf);
        const QString all = test::saidaDe("pdftotext", {"-layout", pdf, "-"});
        for (const QString& p : c.present) EXPECT_TRUE(all.contains(p)) << p.toStdString() << "\n" << all.toStdString();
        for (const QString& a : c.absent) EXPECT_FALSE(all.contains(a)) << a.toStdString();
        const QString images = test::saidaDe("pdfimages", {"-list", pdf});
        // pdfimages prints a row per image with page, number and type; the pattern counts the rows
        // of type image. The logo is repeated on the pages, so the expected count is multiplied by
        // their number.
        EXPECT_EQ(images.count(QRegularExpression("\\n\\s*\\d+\\s+\\d+\\s+image")), c.images * pages)
            << images.toStdString();
        // Stamps and header elements on every page; the left and right signatures on one line.
        if (c.images) {
            EXPECT_EQ(all.count("Usuário: FULANO"), pages);
            EXPECT_EQ(all.count(QStringLiteral("DEMONSTRATIVO ANALÍTICO")), pages);
            EXPECT_TRUE(all.contains(QRegularExpression("ANA CONTADORA\\s+BIA PREFEITA\\s+CID TESOUREIRO")));
        } else {
            EXPECT_TRUE(all.contains(QRegularExpression("ANA CONTADORA\\s+CID TESOUREIRO")));
            // The hidden UG column: "1" no longer follows the amounts of account 111's first row.
            EXPECT_FALSE(all.contains(QRegularExpression("10.00\\s+1\\n")));
        }
        const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(c.images));
        ASSERT_TRUE(writeXlsx(x, xlsx));
        const QString strings = test::saidaDe("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
        for (const QString& p : c.present)
            if (!p.contains(":") && !p.startsWith("DEMONSTRATIVO") && !p.startsWith("Anexos"))
                EXPECT_TRUE(strings.contains(p)) << p.toStdString();
        for (const QString& a : c.absent)
            if (!a.contains(":")) EXPECT_FALSE(strings.contains(a)) << a.toStdString();
        EXPECT_TRUE(strings.contains("SALDO ANTERIOR")) << "group lines in the sheet";
        const QString sheet = test::saidaDe("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"});
        EXPECT_EQ(sheet.contains(QRegularExpression("<c r=\"D\\d+\"")), c.images == 1) << "UG is column D when shown";
    }
    EXPECT_EQ(r.element("nenhum"), nullptr);
    EXPECT_EQ(r.column("NENHUM"), nullptr);
    EXPECT_EQ(r.region("nenhuma"), nullptr);
}

TEST(ReportBands, FooterStampsTakeRoomFromTheBody) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    // Enough rows to fill a page exactly without the stamp area: with it, one more page.
    auto pagesWith = [&](qreal minMm, int rows) {
        Report r;
        r.title = "T";
        r.table = Table({"A"});
        for (int i = 0; i < rows; ++i) r.table.setText(r.table.appendRow(), "A", QStringLiteral("linha %1").arg(i));
        r.columns = {{"A", "A", 1, Align::Left, false}};
        r.footerMinHeightMm = minMm;
        const QString pdf = dir.filePath("s.pdf");
        EXPECT_TRUE(writePdf(r, pdf));
        return pdfPages(pdf);
    };
    // Finds by trial the largest number of rows that one page holds, since it depends on the fonts
    // and the page. The search assumes that 40 rows fit; the next check confirms it if the loop
    // stops at once.
    int rows = 40;
    while (pagesWith(0, rows + 1) == 1) ++rows;
    EXPECT_EQ(pagesWith(0, rows), 1);
    EXPECT_EQ(pagesWith(40, rows), 2);
}

TEST(ReportBands, ColumnPatternsInLinesAndTotals) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    Report r = ledger();
    r.groups[0].newPage = false;
    r.groups[0].sums = {"DEBIT"};
    r.groups[0].footerLabel = QStringLiteral("SOMA");
    // Row 0 becomes -1,234.56, and with the 2.50 of row 1 the sum of account 111 is -1,232.06. A
    // negative amount is what makes the three patterns differ.
    r.table.setAmount(0, "DEBIT", Decimal(-123456, 2));
    const struct {
        const char* pattern;
        const char* line;
        const char* sum;
    } cases[] = {
        {"", "(1,234.56)", "(1,232.06)"},           // the report's pattern
        {"#,0.00;#,0.00", "1,234.56", "1,232.06"},  // unsigned
        {"#,0.00;-#,0.00", "-1,234.56", "-1,232.06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        r.column("DEBIT")->pattern = c.pattern;
        const QString pdf = dir.filePath("p.pdf");
        ASSERT_TRUE(writePdf(r, pdf));
        const QString t = pageText(pdf, 1);
        // \Q and \E quote the amount, as its parentheses and dots would otherwise act as pattern
        // signs. The blank demanded before it keeps 1,234.56 from matching inside (1,234.56) or
        // -1,234.56.
        EXPECT_TRUE(t.contains(QRegularExpression("PRIMEIRO LANCAMENTO\\s+\\Q" + QString(c.line) + "\\E\\s")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QRegularExpression("SOMA\\s+\\Q" + QString(c.sum) + "\\E"))) << t.toStdString();
    }
}
