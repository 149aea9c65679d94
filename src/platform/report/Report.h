#pragma once
// The banded report: title (first page), page header with "page N of M" on every page, nested
// groups with header and footer (footer totals of money columns), detail lines, summary, and a
// page footer with the printing time and free lines. The same model is painted to the preview,
// the printer and PDF, and written as a spreadsheet. What the original did in report scripts is
// done by the hooks below.
#include "platform/report/Table.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;
class QPagedPaintDevice;
class QPageSize;

namespace zovran::report {

enum class Align { Left, Right, Center };

enum class PaperSize { A4, Letter };

struct Column {
    QString field;
    QString title;
    double width = 1.0;    // share of the line's width, relative to the other columns
    Align align = Align::Left;
    bool money = false;    // printed with the money pattern
    bool wrap = false;     // a memo: the text wraps over as many lines as it needs (the line grows)
};

struct Group {
    QString field;                 // consecutive rows with the same value form one group
    // Header text of a group (default: the field's value); row is the group's first row.
    std::function<QString(const Table&, int row)> header;
    bool columnTitles = false;     // print the column titles under this group's header
    QStringList sums;              // money fields totalled in the footer (empty: no footer)
    QString footerLabel;           // printed before the totals
    QStringList markedSums;        // totals printed with "(*)" beside them
};

struct Report {
    QString name;                  // the layout's name (RELATORIO_TAG ...)
    QString title;
    QString titleAside;            // printed to the right of the title
    QStringList titleNotes;        // smaller lines under the title (first page)
    QStringList headerLines;       // page header, every page
    QStringList footerLines;       // page footer, every page, after the printing time
    bool landscape = false;
    PaperSize paper = PaperSize::A4;
    bool columnTitlesOnEveryPage = false;  // the column titles close the page header of every page
    bool previewMaximized = false;         // the preview opens maximised at 100 %
    QList<Column> columns;
    QList<Group> groups;           // outermost first
    QStringList summarySums;       // grand totals at the end (empty: no summary)
    QString summaryLabel;
    QString moneyPattern = QStringLiteral("#,0.00;(#,0.00)");
    QString pageNumberFormat = QStringLiteral("Página %1 de %2");
    QDateTime printedAt;           // invalid: the time of rendering
    Table table;

    // Hooks: a row filter at print time, and a cell's printed text (default: text or formatted amount).
    std::function<bool(const Table&, int row)> rowFilter;
    std::function<QString(const Table&, int row, const Column&)> cellText;
};

// The printed text of a money amount with the report's pattern.
QString formatMoney(const Report& r, const Decimal& amount);

// Paints every page on the device (QPdfWriter, QPrinter). Returns the number of pages, 0 on failure.
int render(const Report& r, QPagedPaintDevice* device);
// The Qt page size of a paper.
QPageSize pageSizeOf(PaperSize paper);
// Number of pages the report takes on a device of that kind.
int pageCount(const Report& r, QPagedPaintDevice* device);

// PDF (PDF/A-1b), creator "BARVENTA Sociedade Civil Ltda. - Software". Returns false and fills *error.
bool writePdf(const Report& r, const QString& path, QString* error = nullptr);
// Prints on the given printer (orientation taken from the report).
bool print(const Report& r, QPrinter* printer);
// The preview window, from which the user prints or saves (modal).
void preview(const Report& r, QWidget* parent = nullptr);
// The report's lines as a spreadsheet (.xlsx): texts as text cells, amounts as numbers.
bool writeXlsx(const Report& r, const QString& path, QString* error = nullptr);

// The author and creator written into every PDF.
QString pdfCreator();

} // namespace zovran::report
