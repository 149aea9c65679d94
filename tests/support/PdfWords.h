#pragma once
// The words of a PDF page with their boxes, as pdftotext -bbox reads them: what a test checks when
// it asks where a text printed, how tall it is and whether two texts touch.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zovran::test {

struct PdfWord {
    QString text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points from the page's top-left corner
    double height() const { return y1 - y0; }
};

// The words of one page (1 the first) in reading order; empty when pdftotext fails.
inline QList<PdfWord> pdfWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    for (const auto& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        out << PdfWord{m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")), m.captured(1).toDouble(),
                       m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    return out;
}

// The words that stand on the same printed line as w (their vertical middles within half of w's
// height), left to right.
inline QList<PdfWord> lineOf(const QList<PdfWord>& words, const PdfWord& w) {
    QList<PdfWord> out;
    const double middle = (w.y0 + w.y1) / 2;
    for (const PdfWord& o : words)
        if (std::abs((o.y0 + o.y1) / 2 - middle) < w.height() / 2) out << o;
    std::sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
    return out;
}

}  // namespace zovran::test
