#include "platform/report/Report.h"

#include "platform/text/Format.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVector>

#include <xlsxwriter.h>

#include <algorithm>
#include <numeric>

namespace zovran::report {

QString formatMoney(const Report& r, const Decimal& amount)
{
    return text::formatFloat(r.moneyPattern, amount);
}

QString pdfCreator() { return QStringLiteral("BARVENTA Sociedade Civil Ltda. - Software"); }

namespace {

// The report flattened into printable lines.
struct Item {
    enum Kind { GroupHeader, ColumnTitles, Detail, GroupFooter, Summary } kind;
    int level = 0;
    int row = -1;
    QString text;
    QVector<std::optional<Decimal>> sums; // per column
};

QString cellText(const Report& r, int row, const Column& c)
{
    if (r.cellText)
        return r.cellText(r.table, row, c);
    const Cell cell = r.table.cell(row, c.field);
    if (c.money)
        return cell.amount ? formatMoney(r, *cell.amount) : cell.text;
    return cell.amount ? cell.amount->toString() : cell.text;
}

QString groupKey(const Report& r, int row, const Group& g)
{
    const Cell c = r.table.cell(row, g.field);
    return c.amount ? c.amount->toString() : c.text;
}

QVector<std::optional<Decimal>> sumColumns(const Report& r, const QList<int>& rows, const QStringList& fields)
{
    QVector<std::optional<Decimal>> sums(r.columns.size());
    for (int ci = 0; ci < r.columns.size(); ++ci) {
        if (!fields.contains(r.columns[ci].field))
            continue;
        Decimal total;
        for (int row : rows)
            if (auto a = r.table.amount(row, r.columns[ci].field))
                total += *a;
        sums[ci] = total;
    }
    return sums;
}

QList<Item> flatten(const Report& r)
{
    QList<int> rows;
    for (int i = 0; i < r.table.rowCount(); ++i)
        if (!r.rowFilter || r.rowFilter(r.table, i))
            rows << i;

    QList<Item> items;
    const int levels = static_cast<int>(r.groups.size());
    QVector<QList<int>> open(levels); // rows of each open group
    QStringList keys(levels);
    auto closeFrom = [&](int level) {
        for (int l = levels - 1; l >= level; --l) {
            const Group& g = r.groups[l];
            if (!g.sums.isEmpty() && !open[l].isEmpty()) {
                Item f{Item::GroupFooter, l, -1, g.footerLabel, sumColumns(r, open[l], g.sums)};
                items << f;
            }
            open[l].clear();
        }
    };
    bool first = true;
    for (int row : rows) {
        int changed = levels;
        for (int l = 0; l < levels; ++l) {
            if (first || groupKey(r, row, r.groups[l]) != keys[l]) {
                changed = l;
                break;
            }
        }
        if (changed < levels) {
            if (!first)
                closeFrom(changed);
            for (int l = changed; l < levels; ++l) {
                const Group& g = r.groups[l];
                keys[l] = groupKey(r, row, g);
                items << Item{Item::GroupHeader, l, row, g.header ? g.header(r.table, row) : keys[l], {}};
                if (g.columnTitles)
                    items << Item{Item::ColumnTitles, l, row, {}, {}};
            }
        }
        first = false;
        items << Item{Item::Detail, levels, row, {}, {}};
        for (int l = 0; l < levels; ++l)
            open[l] << row;
    }
    if (!first)
        closeFrom(0);
    if (!r.summarySums.isEmpty())
        items << Item{Item::Summary, 0, -1, r.summaryLabel, sumColumns(r, rows, r.summarySums)};
    return items;
}

// Geometry and fonts of one device.
struct Painter {
    const Report& r;
    QPainter& p;
    QRectF page;
    QFont body, bold, titleFont, small;
    qreal lineH, titleH, smallH;
    QVector<qreal> colX, colW;

    Painter(const Report& rep, QPainter& painter, const QRectF& pageRect)
        : r(rep), p(painter), page(pageRect)
    {
        body = QFont(QStringLiteral("Sans Serif"), 8);
        bold = body;
        bold.setBold(true);
        titleFont = QFont(QStringLiteral("Sans Serif"), 12, QFont::Bold);
        small = QFont(QStringLiteral("Sans Serif"), 7);
        lineH = QFontMetricsF(body, p.device()).height() * 1.25;
        titleH = QFontMetricsF(titleFont, p.device()).height() * 1.4;
        smallH = QFontMetricsF(small, p.device()).height() * 1.2;
        qreal total = 0;
        for (const Column& c : r.columns)
            total += c.width;
        qreal x = page.left();
        for (const Column& c : r.columns) {
            const qreal w = total > 0 ? page.width() * c.width / total : 0;
            colX << x;
            colW << w;
            x += w;
        }
    }

    qreal headerHeight() const
    {
        return lineH * (r.headerLines.size() + 1 + (r.columnTitlesOnEveryPage ? 1 : 0)) + lineH * 0.5;
    }
    qreal footerHeight() const { return smallH * (r.footerLines.size() + 1) + lineH * 0.5; }
    qreal titleHeight() const { return titleH + smallH * r.titleNotes.size() + lineH * 0.5; }
    // A detail line is as tall as its tallest memo cell.
    qreal itemHeight(const Item& it) const
    {
        if (it.kind != Item::Detail)
            return lineH;
        int lines = 1;
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns[c].wrap)
                lines = std::max(lines, int(wrappedLines(cellText(r, it.row, r.columns[c]), colW[c]).size()));
        return lineH * lines;
    }

    // The text broken at blanks (or inside a word too long for the width) into lines that fit.
    QStringList wrappedLines(const QString& s, qreal width) const
    {
        const QFontMetricsF fm(body, p.device());
        const qreal w = std::max<qreal>(width - 2, 1);
        QStringList out;
        for (const QString& paragraph : s.split(u'\n')) {
            QString line;
            for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (fm.horizontalAdvance(candidate) <= w) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty())
                    out << line;
                line = word;
                // A word wider than the column is cut where it no longer fits.
                while (line.size() > 1 && fm.horizontalAdvance(line) > w) {
                    int n = line.size() - 1;
                    while (n > 1 && fm.horizontalAdvance(line.left(n)) > w)
                        --n;
                    out << line.left(n);
                    line = line.mid(n);
                }
            }
            out << line;
        }
        return out;
    }

    void text(const QRectF& rect, const QString& s, Align a, const QFont& f)
    {
        p.setFont(f);
        const Qt::Alignment al = (a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft)
            | Qt::AlignVCenter;
        const QString shown = QFontMetricsF(f, p.device()).elidedText(s, Qt::ElideRight, rect.width() - 2);
        p.drawText(rect.adjusted(1, 0, -1, 0), al, shown);
    }

    void pageHeader(int pageNo, int pages)
    {
        qreal y = page.top();
        for (int i = 0; i < r.headerLines.size(); ++i) {
            text(QRectF(page.left(), y, page.width() * 0.75, lineH), r.headerLines[i], Align::Left, i == 0 ? bold : body);
            y += lineH;
        }
        text(QRectF(page.left(), page.top(), page.width(), lineH), r.pageNumberFormat.arg(pageNo).arg(pages), Align::Right,
             body);
        y += lineH * 0.5;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        if (r.columnTitlesOnEveryPage) {
            for (int c = 0; c < r.columns.size(); ++c)
                text(QRectF(colX[c], y, colW[c], lineH), r.columns[c].title, r.columns[c].align, bold);
            p.drawLine(QPointF(page.left(), y + lineH), QPointF(page.right(), y + lineH));
        }
    }

    void pageFooter(const QDateTime& when)
    {
        qreal y = page.bottom() - footerHeight() + lineH * 0.5;
        p.drawLine(QPointF(page.left(), y - lineH * 0.25), QPointF(page.right(), y - lineH * 0.25));
        text(QRectF(page.left(), y, page.width(), smallH), when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
             Align::Left, small);
        for (const QString& line : r.footerLines) {
            y += smallH;
            text(QRectF(page.left(), y, page.width(), smallH), line, Align::Left, small);
        }
    }

    qreal title(qreal y)
    {
        text(QRectF(page.left(), y, page.width(), titleH), r.title, Align::Center, titleFont);
        if (!r.titleAside.isEmpty())
            text(QRectF(page.left() + page.width() * 0.65, y, page.width() * 0.35, titleH), r.titleAside, Align::Right,
                 titleFont);
        y += titleH;
        for (const QString& n : r.titleNotes) {
            text(QRectF(page.left(), y, page.width(), smallH), n, Align::Left, small);
            y += smallH;
        }
        return y + lineH * 0.5;
    }

    void item(const Item& it, qreal y)
    {
        const qreal indent = lineH * 0.8 * it.level;
        switch (it.kind) {
        case Item::GroupHeader:
            text(QRectF(page.left() + indent, y, page.width() - indent, lineH), it.text, Align::Left, bold);
            break;
        case Item::ColumnTitles:
            for (int c = 0; c < r.columns.size(); ++c)
                text(QRectF(colX[c], y, colW[c], lineH), r.columns[c].title, r.columns[c].align, bold);
            p.drawLine(QPointF(page.left(), y + lineH), QPointF(page.right(), y + lineH));
            break;
        case Item::Detail:
            for (int c = 0; c < r.columns.size(); ++c) {
                const QString s = cellText(r, it.row, r.columns[c]);
                if (!r.columns[c].wrap) {
                    text(QRectF(colX[c], y, colW[c], lineH), s, r.columns[c].align, body);
                    continue;
                }
                qreal ly = y;
                for (const QString& line : wrappedLines(s, colW[c])) {
                    text(QRectF(colX[c], ly, colW[c], lineH), line, r.columns[c].align, body);
                    ly += lineH;
                }
            }
            break;
        case Item::GroupFooter:
        case Item::Summary: {
            p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
            int firstSum = static_cast<int>(r.columns.size());
            for (int c = 0; c < r.columns.size(); ++c)
                if (it.sums[c]) {
                    firstSum = std::min(firstSum, c);
                    QString s = formatMoney(r, *it.sums[c]);
                    const Group* g = it.kind == Item::GroupFooter ? &r.groups[it.level] : nullptr;
                    if (g && g->markedSums.contains(r.columns[c].field))
                        s += QStringLiteral(" (*)");
                    text(QRectF(colX[c], y, colW[c], lineH), s, r.columns[c].align, bold);
                }
            const qreal labelW = firstSum < colX.size() ? colX[firstSum] - page.left() : page.width();
            text(QRectF(page.left() + indent, y, std::max<qreal>(labelW - indent, 0), lineH), it.text, Align::Left, bold);
            break;
        }
        }
    }
};

// Splits the items into pages: each page is a range [begin, end).
QList<std::pair<int, int>> paginate(const Painter& pp, const QList<Item>& items)
{
    QList<std::pair<int, int>> pages;
    const qreal bodyTop = pp.page.top() + pp.headerHeight();
    const qreal bodyBottom = pp.page.bottom() - pp.footerHeight();
    qreal y = bodyTop + pp.titleHeight();
    int begin = 0;
    for (int i = 0; i < items.size(); ++i) {
        const qreal h = pp.itemHeight(items[i]);
        // A group header is not left alone at the foot of a page.
        const qreal need = items[i].kind == Item::GroupHeader ? h * 2 : h;
        if (y + need > bodyBottom && i > begin) {
            pages << std::make_pair(begin, i);
            begin = i;
            y = bodyTop;
        }
        y += h;
    }
    pages << std::make_pair(begin, static_cast<int>(items.size()));
    return pages;
}

QRectF pageRectOf(QPainter& p) { return QRectF(0, 0, p.device()->width(), p.device()->height()); }

int renderOn(const Report& r, QPagedPaintDevice* device, bool paint)
{
    QPainter p;
    if (!p.begin(device))
        return 0;
    Painter pp(r, p, pageRectOf(p));
    const QList<Item> items = flatten(r);
    const auto pages = paginate(pp, items);
    const QDateTime when = r.printedAt.isValid() ? r.printedAt : QDateTime::currentDateTime();
    if (paint) {
        for (int pg = 0; pg < pages.size(); ++pg) {
            if (pg > 0 && !device->newPage()) {
                p.end();
                return 0;
            }
            pp.pageHeader(pg + 1, static_cast<int>(pages.size()));
            qreal y = pp.page.top() + pp.headerHeight();
            if (pg == 0)
                y = pp.title(y);
            for (int i = pages[pg].first; i < pages[pg].second; ++i) {
                pp.item(items[i], y);
                y += pp.itemHeight(items[i]);
            }
            pp.pageFooter(when);
        }
    }
    p.end();
    return static_cast<int>(pages.size());
}

void setUp(const Report& r, QPagedPaintDevice* device)
{
    device->setPageSize(pageSizeOf(r.paper));
    device->setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

} // namespace

QPageSize pageSizeOf(PaperSize paper)
{
    return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

int render(const Report& r, QPagedPaintDevice* device)
{
    return device ? renderOn(r, device, true) : 0;
}

int pageCount(const Report& r, QPagedPaintDevice* device)
{
    // Measuring needs a painter on the device; paint to a scratch PDF of the same geometry.
    Q_UNUSED(device);
    QPdfWriter scratch(QStringLiteral("/dev/null"));
    scratch.setResolution(300);
    setUp(r, &scratch);
    return renderOn(r, &scratch, false);
}

bool writePdf(const Report& r, const QString& path, QString* error)
{
    QPdfWriter w(path);
    w.setResolution(300);
    w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    w.setCreator(pdfCreator());
    w.setTitle(r.title);
    // Qt writes no author of its own: the document's XMP carries it (with the PDF/A-1b identity,
    // which replacing Qt's XMP would otherwise lose).
    auto esc = [](const QString& t) { return t.toHtmlEscaped().toUtf8(); };
    const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    w.setDocumentXmpMetadata(
        "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(r.title) + "</rdf:li></rdf:Alt></dc:title>"
        "<dc:creator><rdf:Seq><rdf:li>" + esc(pdfCreator()) + "</rdf:li></rdf:Seq></dc:creator></rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<xmp:CreatorTool>" + esc(pdfCreator()) + "</xmp:CreatorTool><xmp:CreateDate>" + when + "</xmp:CreateDate>"
        "</rdf:Description>\n"
        "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
        "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance></rdf:Description>\n"
        "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>");
    setUp(r, &w);
    const int pages = renderOn(r, &w, true);
    if (pages == 0 || !QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path);
        return false;
    }
    return true;
}

bool print(const Report& r, QPrinter* printer)
{
    if (!printer)
        return false;
    printer->setPageSize(pageSizeOf(r.paper));
    printer->setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setCreator(pdfCreator());
    printer->setDocName(r.title);
    return renderOn(r, printer, true) > 0;
}

void preview(const Report& r, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(pageSizeOf(r.paper));
    printer.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(r.title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&r](QPrinter* p) { print(r, p); });
    if (r.previewMaximized) {
        dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
        if (auto* w = dlg.findChild<QPrintPreviewWidget*>())
            w->setZoomFactor(1.0);
    }
    dlg.exec();
}

// ---- Spreadsheet ---------------------------------------------------------------------------

namespace {

class XlsxWriter {
public:
    explicit XlsxWriter(const QString& path) : path_(path)
    {
        wb_ = workbook_new(QFile::encodeName(path).constData());
    }
    ~XlsxWriter()
    {
        if (wb_)
            workbook_close(wb_); // only on an earlier failure; the result no longer matters
    }
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    bool check(lxw_error e, const char* what)
    {
        if (e != LXW_NO_ERROR && error_.isEmpty())
            error_ = QStringLiteral("Erro ao gravar a planilha %1 (%2): %3")
                         .arg(path_, QString::fromLatin1(what), QString::fromUtf8(lxw_strerror(e)));
        return e == LXW_NO_ERROR;
    }
    bool fail(const QString& why)
    {
        if (error_.isEmpty())
            error_ = why;
        return false;
    }

    bool write(const Report& r, const QList<Item>& items)
    {
        if (!wb_)
            return fail(QStringLiteral("Não foi possível criar a planilha %1.").arg(path_));
        lxw_worksheet* ws = workbook_add_worksheet(wb_, nullptr);
        lxw_format* textFmt = workbook_add_format(wb_);
        lxw_format* boldFmt = workbook_add_format(wb_);
        lxw_format* moneyFmt = workbook_add_format(wb_);
        lxw_format* boldMoneyFmt = workbook_add_format(wb_);
        if (!ws || !textFmt || !boldFmt || !moneyFmt || !boldMoneyFmt)
            return fail(QStringLiteral("Sem memória para a planilha %1.").arg(path_));
        format_set_num_format(textFmt, "@");
        format_set_bold(boldFmt);
        format_set_num_format(moneyFmt, "#,##0.00;(#,##0.00)");
        format_set_num_format(boldMoneyFmt, "#,##0.00;(#,##0.00)");
        format_set_bold(boldMoneyFmt);

        lxw_row_t row = 0;
        auto str = [&](lxw_row_t rr, lxw_col_t cc, const QString& s, lxw_format* f) {
            return check(worksheet_write_string(ws, rr, cc, s.toUtf8().constData(), f), "texto");
        };
        auto money = [&](lxw_row_t rr, lxw_col_t cc, const Decimal& d, lxw_format* f) {
            // The cell holds a number for the spreadsheet's own sums; the exact text is the source.
            return check(worksheet_write_number(ws, rr, cc, d.toString().toDouble(), f), "número");
        };
        if (!str(row++, 0, r.title + (r.titleAside.isEmpty() ? QString() : QStringLiteral(" ") + r.titleAside), boldFmt))
            return false;
        for (const QString& h : r.headerLines)
            if (!str(row++, 0, h, textFmt))
                return false;
        for (const QString& n : r.titleNotes)
            if (!str(row++, 0, n, textFmt))
                return false;
        ++row;
        bool titlesDone = false;
        for (const Item& it : items) {
            switch (it.kind) {
            case Item::GroupHeader:
                if (!str(row++, 0, it.text, boldFmt))
                    return false;
                break;
            case Item::ColumnTitles:
                for (int c = 0; c < r.columns.size(); ++c)
                    if (!str(row, static_cast<lxw_col_t>(c), r.columns[c].title, boldFmt))
                        return false;
                ++row;
                titlesDone = true;
                break;
            case Item::Detail:
                for (int c = 0; c < r.columns.size(); ++c) {
                    const Column& col = r.columns[c];
                    const Cell cell = r.table.cell(it.row, col.field);
                    const bool ok = col.money && cell.amount && !r.cellText
                        ? money(row, static_cast<lxw_col_t>(c), *cell.amount, moneyFmt)
                        : str(row, static_cast<lxw_col_t>(c), cellText(r, it.row, col), textFmt);
                    if (!ok)
                        return false;
                }
                ++row;
                break;
            case Item::GroupFooter:
            case Item::Summary:
                if (!it.text.isEmpty() && !str(row, 0, it.text, boldFmt))
                    return false;
                for (int c = 0; c < r.columns.size(); ++c)
                    if (it.sums[c] && !money(row, static_cast<lxw_col_t>(c), *it.sums[c], boldMoneyFmt))
                        return false;
                ++row;
                break;
            }
        }
        Q_UNUSED(titlesDone);
        for (int c = 0; c < r.columns.size(); ++c)
            if (!check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                            std::max(8.0, 12.0 * r.columns[c].width), nullptr),
                       "coluna"))
                return false;
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        return check(workbook_close(wb), "fechamento");
    }

private:
    QString path_;
    lxw_workbook* wb_ = nullptr;
    QString error_;
};

} // namespace

bool writeXlsx(const Report& r, const QString& path, QString* error)
{
    XlsxWriter w(path);
    const bool ok = w.write(r, flatten(r));
    if (!ok && error)
        *error = w.error();
    return ok;
}

} // namespace zovran::report
