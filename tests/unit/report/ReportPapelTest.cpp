// Paper size and memo columns of the banded report, through the PDF read back with pdfinfo and
// pdftotext.
#include "platform/report/Report.h"
#include "SaidasLidas.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::report;

namespace {

Report memo(bool quebra, PaperSize papel) {
    Report r;
    r.title = QStringLiteral("MEMO");
    r.paper = papel;
    r.printedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    r.table = Table({"COD", "TEXTO"});
    const int row = r.table.appendRow();
    r.table.setText(row, "COD", "1");
    // Long enough for several lines of a column a fifth of the page wide.
    r.table.setText(row, "TEXTO",
                    "primeira segunda terceira quarta quinta sexta setima oitava nona decima undecima duodecima "
                    "ultimapalavra");
    r.columns = {{"COD", "Cod", 4, Align::Left, false, false}, {"TEXTO", "Texto", 1, Align::Left, false, quebra}};
    return r;
}

}  // namespace

TEST(ReportPapel, LetterAndA4PageSizes) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    const struct {
        PaperSize papel;
        const char* tamanho;
    } casos[] = {
        {PaperSize::A4, "595 x 842 pts (A4)"},
        {PaperSize::Letter, "612 x 792 pts (letter)"},
    };
    for (const auto& c : casos) {
        const QString pdf = dir.filePath(QStringLiteral("p%1.pdf").arg(int(c.papel)));
        ASSERT_TRUE(writePdf(memo(false, c.papel), pdf));
        const QString info = test::saidaDe("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QLatin1String(c.tamanho))) << info.toStdString();
    }
}

TEST(ReportPapel, MemoColumnWrapsInsteadOfCutting) {
    test::aplicacaoGrafica();
    QTemporaryDir dir;
    const QString cortado = dir.filePath("cortado.pdf"), quebrado = dir.filePath("quebrado.pdf");
    ASSERT_TRUE(writePdf(memo(false, PaperSize::Letter), cortado));
    ASSERT_TRUE(writePdf(memo(true, PaperSize::Letter), quebrado));
    const QString a = test::saidaDe("pdftotext", {"-layout", cortado, "-"});
    const QString b = test::saidaDe("pdftotext", {"-layout", quebrado, "-"});
    // Without wrapping the text is elided; with it every word is printed, on several lines.
    EXPECT_FALSE(a.contains("ultimapalavra")) << a.toStdString();
    EXPECT_TRUE(b.contains("primeira")) << b.toStdString();
    EXPECT_TRUE(b.contains("ultimapalavra")) << b.toStdString();
    int linhas = 0;
    for (const QString& l : b.split('\n'))
        if (l.contains(QRegularExpression("primeira|quarta|oitava|duodecima|ultimapalavra"))) ++linhas;
    EXPECT_GE(linhas, 3) << b.toStdString();
}
