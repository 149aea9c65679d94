#pragma once
// The banded report: title (first page), page header with "page N of M" on every page, nested
// groups with header and footer (footer totals of money columns), detail lines, summary, and a
// page footer with the printing time and free lines. The same model is painted to the preview,
// the printer and PDF, and written as a spreadsheet. What a report decides line by line (styles,
// sub-lines, group texts) it does through the hooks below.
#include "platform/report/Table.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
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

// A money column's cells, and a right-aligned column's, are never shortened: each prints whole in the
// largest size that fits its column, down to a floor size; past that it takes the room it needs
// from its neighbour text column (on the side its text grows to), and only then goes smaller still.
// An amount keeps a gap from its neighbours, so two amounts never touch. Text cells that do not fit
// are shortened with "…".
struct Column {
    QString field;
    QString title;
    double width = 1.0;  // share of the line's width, relative to the other columns
    Align align = Align::Left;
    bool money = false;    // printed with the money pattern
    bool wrap = false;     // a memo: the text wraps over as many lines as it needs (the line grows)
    bool visible = true;   // a hidden column takes no width and prints nowhere
    QString pattern = {};  // money columns: their own pattern (empty: the report's moneyPattern)
    QString under = {};    // sub-lines only: the report column the value prints in (empty: same field)
};

// A line of a group header or footer, or of a region: a text from the left edge, and texts placed
// in named columns (by field, with that column's alignment). A text in a money or right-aligned
// column prints whole, as an amount of a detail line does.
struct Line {
    QString text;
    QHash<QString, QString> cells;
    bool bold = true;
    qreal fontSize = 0;                    // points; 0: the body size
    QHash<QString, Decimal> amounts = {};  // the amounts that cells' texts show: the spreadsheet writes them as numbers
};

// The look of one detail line, from the row style hook.
struct RowStyle {
    bool bold = false;
    QColor shade;                      // invalid: no shading behind the line
    qreal fontSize = 0;                // points; 0: the body size
    QHash<QString, qreal> fieldSizes;  // a column's own size (by field)
    QHash<QString, bool> fieldBold;    // a column's own weight (by field)
    bool hidden = false;               // the row opens and closes its groups but prints no line
};

// Lines printed under a detail row: the rows of a second table whose key fields equal the row's.
struct SubLines {
    QString name;
    bool visible = true;
    Table table;
    QStringList keys;        // fields of `table`
    QStringList parentKeys;  // the matching fields of the report's table (empty: the same names)
    QList<Column> columns;   // fields of `table`, each printed in the column its `under` names
    QColor shade;            // invalid: no tint
};

// A named block of the summary. Full-width regions print their lines; Left, Center and Right regions
// that follow one another share one band, each in its third of the width under a signature rule.
enum class Place { Full, Left, Center, Right };
struct Region {
    QString name;
    bool visible = true;
    Place place = Place::Full;
    QList<Line> lines;
};

// A named text of the page header (every page) or of the title band (first page).
enum class Band { Header, Title };
struct Element {
    QString name;
    QString text;
    bool visible = true;
    qreal fontSize = 0;  // points; 0: the body size
    bool bold = false;
    Align align = Align::Left;
    Band band = Band::Title;
};

// A text placed in the page footer at a position measured from the footer's top-left corner.
struct Stamp {
    QString text;
    qreal topMm = 0;
    qreal leftMm = 0;
    qreal fontSize = 7;
    QString name = {};
};

struct Group {
    QString field;  // consecutive rows with the same value form one group
    // Header text of a group (default: the field's value); row is the group's first row.
    std::function<QString(const Table&, int row)> header;
    bool columnTitles = false;  // print the column titles under this group's header
    QStringList sums;           // money fields totalled in the footer (empty: no footer)
    QString footerLabel;        // printed before the totals
    QStringList markedSums;     // totals printed with "(*)" beside them
    bool newPage = false;       // each group begins on a new page
    // Lines printed after the header (from its first row) and before the footer totals (from the
    // group's rows, in print order).
    std::function<QList<Line>(const Table&, int firstRow)> headerLines;
    std::function<QList<Line>(const Table&, const QList<int>& rows)> footerLines;
};

struct Report {
    QString name;  // the layout's name (RELATORIO_TAG ...)
    QString title;
    QString titleAside;       // printed to the right of the title
    QStringList titleNotes;   // smaller lines under the title (first page)
    QStringList headerLines;  // page header, every page
    QStringList footerLines;  // page footer, every page, after the printing time
    bool landscape = false;
    PaperSize paper = PaperSize::A4;
    bool columnTitlesOnEveryPage = false;  // the column titles close the page header of every page
    bool previewMaximized = false;         // the preview opens maximised at previewZoom
    qreal previewZoom = 1.0;               // 1.0: 100 %
    QList<Column> columns;
    QList<Group> groups;      // outermost first
    QStringList summarySums;  // grand totals at the end (empty: no summary)
    QString summaryLabel;
    QString moneyPattern = QStringLiteral("#,0.00;(#,0.00)");
    QString pageNumberFormat = QStringLiteral("Página %1 de %2");  // %1 the number, %2 (optional) the last
    int firstPageNumber = 1;                                       // the number printed on the first page
    QMarginsF marginsMm{10, 10, 10, 10};
    QImage logo;  // printed at the left of the page header when visible and not null
    bool logoVisible = false;
    QList<Element> elements;
    bool summaryVisible = true;  // the grand totals (the region named summaryName)
    QString summaryName = QStringLiteral("totais");
    QList<Region> regions;     // summary regions, after the grand totals
    QList<SubLines> subLines;  // printed under each detail row, in this order
    QList<Stamp> footerStamps;
    qreal footerMinHeightMm = 0;  // the page footer is at least this tall
    QDateTime printedAt;          // invalid: the time of rendering
    Table table;

    // Hooks: a row filter at print time, and a cell's printed text (default: text or formatted amount).
    std::function<bool(const Table&, int row)> rowFilter;
    std::function<QString(const Table&, int row, const Column&)> cellText;
    // The look of a detail line; index counts the printed detail lines from 0.
    std::function<RowStyle(const Table&, int row, int index)> rowStyle;

    // Named parts (null when there is none of that name).
    Element* element(const QString& name);
    Column* column(const QString& field);
    Region* region(const QString& name);
    SubLines* sub(const QString& name);
};

// The printed text of a money amount with the report's pattern.
QString formatMoney(const Report& r, const Decimal& amount);
// The same with the column's own pattern when it has one.
QString formatMoney(const Report& r, const Column& c, const Decimal& amount);

// Paints every page on the device (QPdfWriter, QPrinter). Returns the number of pages, 0 on failure.
int render(const Report& r, QPagedPaintDevice* device);
// The Qt page size of a paper.
QPageSize pageSizeOf(PaperSize paper);

// PDF (PDF/A-1b), creator "BARVENTA Sociedade Civil Ltda. - Software". Delivered as every output
// file is (platform/files/DeliveredFile.h): an earlier file of that name stays as it was unless the
// whole document was written. Returns false and fills *error (in Portuguese, with the system's
// reason) when it was not.
bool writePdf(const Report& r, const QString& path, QString* error = nullptr);
// Prints on the given printer (orientation taken from the report).
bool print(const Report& r, QPrinter* printer);
// The preview window, from which the user prints or saves (modal).
void preview(const Report& r, QWidget* parent = nullptr);
// The report's lines as a spreadsheet (.xlsx): texts as text cells, amounts as numbers. Delivered
// and failing as writePdf.
bool writeXlsx(const Report& r, const QString& path, QString* error = nullptr);

// The author and creator written into every PDF.
QString pdfCreator();

}  // namespace zovran::report
