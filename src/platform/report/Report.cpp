/*
 * Lays out a tabular report and delivers it to a PDF, a printer, a preview or a spreadsheet.
 * flatten turns the report into one ordered list of Items, which both kinds of output share. For
 * paper, paginate measures the items with a Painter and cuts the list into page ranges, then
 * renderOn draws each range with the heights already measured; measuring and drawing must
 * therefore agree on every height. The spreadsheet writer walks the same list row by row and
 * ignores page breaks. File outputs collect their failures in a DeliveredFile, whose state after
 * commit decides the result.
 */
#include "platform/report/Report.h"

#include "platform/files/DeliveredFile.h"
#include "platform/report/Spreadsheet.h"
#include "platform/text/Format.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zovran::report {

QString formatMoney(const Report& r, const Decimal& amount) { return text::formatFloat(r.moneyPattern, amount); }

// A column's own pattern wins; an empty one falls back to the report's.
QString formatMoney(const Report& r, const Column& c, const Decimal& amount) {
    return text::formatFloat(c.pattern.isEmpty() ? r.moneyPattern : c.pattern, amount);
}

namespace {
// Linear search for the first entry whose member equals name, or nullptr. The pointer leads into
// the list's own storage, so it must not be kept across an insertion or removal.
template <typename T, typename Key>
T* byName(QList<T>& list, const QString& name, Key key) {
    for (T& t : list)
        if (t.*key == name) return &t;
    return nullptr;
}
}  // namespace

Element* Report::element(const QString& n) { return byName(elements, n, &Element::name); }
Column* Report::column(const QString& field) { return byName(columns, field, &Column::field); }
Region* Report::region(const QString& n) { return byName(regions, n, &Region::name); }
SubLines* Report::sub(const QString& n) { return byName(subLines, n, &SubLines::name); }

QString pdfCreator() { return QStringLiteral("BARVENTA Sociedade Civil Ltda. - Software"); }

namespace {

// The report flattened into printable lines.
struct Item {
    enum Kind { GroupHeader, ColumnTitles, Detail, GroupFooter, Summary, Text, SubLine, PageBreak, Signatures };
    Kind kind = Detail;
    // The group depth, which item turns into the left indent; detail and sub-lines carry the
    // number of groups.
    int level = 0;
    int row = -1;  // Detail: the table's row; SubLine: the sub-table's row
    QString text;
    // An empty entry is a column that is not summed and prints nothing, unlike a total of zero,
    // which prints.
    QVector<std::optional<Decimal>> sums;  // per column
    Line line;                             // Text
    int sub = -1;                          // SubLine: index into Report::subLines
    RowStyle style;                        // Detail
    QList<int> regions;                    // Signatures: indexes into Report::regions
};

Item makeItem(Item::Kind kind, int level, int row = -1, const QString& text = {}) {
    Item it;
    it.kind = kind;
    it.level = level;
    it.row = row;
    it.text = text;
    return it;
}

// The report's own cellText hook, when set, replaces all formatting, that of money columns
// included. Otherwise an amount is formatted by the column, and a cell without an amount shows its
// text.
QString cellText(const Report& r, int row, const Column& c) {
    if (r.cellText) return r.cellText(r.table, row, c);
    const Cell cell = r.table.cell(row, c.field);
    if (c.money) return cell.amount ? formatMoney(r, c, *cell.amount) : cell.text;
    return cell.amount ? cell.amount->toString() : cell.text;
}

// Same rules as cellText, but read from the sub-table and without the report's hook.
QString subCellText(const Report& r, const SubLines& s, int row, const Column& c) {
    const Cell cell = s.table.cell(row, c.field);
    if (c.money) return cell.amount ? formatMoney(r, c, *cell.amount) : cell.text;
    return cell.amount ? cell.amount->toString() : cell.text;
}

// The text two cells are compared by: the amount's plain form when there is one, so that grouping
// and joining do not depend on a money pattern.
QString cellKey(const Table& t, int row, const QString& field) {
    const Cell c = t.cell(row, field);
    return c.amount ? c.amount->toString() : c.text;
}

QString groupKey(const Report& r, int row, const Group& g) { return cellKey(r.table, row, g.field); }

// Builds one lookup key out of several fields. The separator after each value keeps different
// splits apart: "1","23" and "12","3" would both read "123" without it.
QString joinKey(const Table& t, int row, const QStringList& fields) {
    QString k;
    for (const QString& f : fields) {
        k += cellKey(t, row, f);
        k += QChar(0x1f);
    }
    return k;
}

// Totals the named fields over the given rows, with one entry per report column so that the result
// can be indexed like r.columns. Hidden columns stay empty. Rows without an amount add nothing, so
// a summed column with no amounts at all, or no rows, yields zero.
QVector<std::optional<Decimal>> sumColumns(const Report& r, const QList<int>& rows, const QStringList& fields) {
    QVector<std::optional<Decimal>> sums(r.columns.size());
    for (int ci = 0; ci < r.columns.size(); ++ci) {
        if (!fields.contains(r.columns[ci].field) || !r.columns[ci].visible) continue;
        Decimal total;
        for (int row : rows)
            if (auto a = r.table.amount(row, r.columns[ci].field)) total += *a;
        sums[ci] = total;
    }
    return sums;
}

// Builds the print order in one pass over the filtered rows: on a change of group it closes the
// old groups and opens the new ones, then adds the detail and its sub-lines. The summary and the
// regions follow after the last row. The groups rely on the order of the table, as nothing is
// sorted here: a key that comes back later opens a new group.
QList<Item> flatten(const Report& r) {
    QList<int> rows;
    for (int i = 0; i < r.table.rowCount(); ++i)
        if (!r.rowFilter || r.rowFilter(r.table, i)) rows << i;

    // The sub-lines of every detail row, looked up by key in one index per sub-table.
    QVector<QHash<QString, QList<int>>> subIndex(r.subLines.size());
    // Indexing each sub-table once avoids scanning it again for every detail row. Hidden
    // sub-tables keep an empty index so that positions still match r.subLines.
    for (int s = 0; s < r.subLines.size(); ++s) {
        const SubLines& sl = r.subLines[s];
        if (!sl.visible) continue;
        for (int i = 0; i < sl.table.rowCount(); ++i) subIndex[s][joinKey(sl.table, i, sl.keys)] << i;
    }

    QList<Item> items;
    const int levels = static_cast<int>(r.groups.size());
    QVector<QList<int>> open(levels);  // rows of each open group
    QStringList keys(levels);
    // Closes the open groups from the innermost out to the given level: footer lines first, then
    // the sums over the rows gathered in open[l]. The lists are cleared so that the next group at
    // that level starts from nothing.
    auto closeFrom = [&](int level) {
        for (int l = levels - 1; l >= level; --l) {
            const Group& g = r.groups[l];
            if (!open[l].isEmpty()) {
                if (g.footerLines)
                    for (const Line& line : g.footerLines(r.table, open[l])) {
                        Item t = makeItem(Item::Text, l);
                        t.line = line;
                        items << t;
                    }
                if (!g.sums.isEmpty()) {
                    Item f = makeItem(Item::GroupFooter, l, -1, g.footerLabel);
                    f.sums = sumColumns(r, open[l], g.sums);
                    items << f;
                }
            }
            open[l].clear();
        }
    };
    bool first = true;
    int index = 0;
    for (int row : rows) {
        // The outermost level whose key differs from the previous row's; levels means no change.
        // With groups city and customer, a new customer in the same city gives 1 and closes only
        // the customer, while a new city gives 0 and closes and reopens both, even if the
        // customer's key is the same. Without groups this stays 0 == levels and the block below is
        // skipped.
        int changed = levels;
        for (int l = 0; l < levels; ++l) {
            if (first || groupKey(r, row, r.groups[l]) != keys[l]) {
                changed = l;
                break;
            }
        }
        if (changed < levels) {
            if (!first) closeFrom(changed);
            for (int l = changed; l < levels; ++l) {
                const Group& g = r.groups[l];
                keys[l] = groupKey(r, row, g);
                // No break is added at the very start or straight after another break, where it
                // would ask for a blank page.
                if (g.newPage && !items.isEmpty() && items.last().kind != Item::PageBreak)
                    items << makeItem(Item::PageBreak, l);
                // Without a header function the key itself is the heading, and an empty heading
                // adds no line.
                const QString header = g.header ? g.header(r.table, row) : keys[l];
                if (!header.isEmpty()) items << makeItem(Item::GroupHeader, l, row, header);
                if (g.columnTitles) items << makeItem(Item::ColumnTitles, l, row);
                if (g.headerLines)
                    for (const Line& line : g.headerLines(r.table, row)) {
                        Item t = makeItem(Item::Text, l);
                        t.line = line;
                        items << t;
                    }
            }
        }
        first = false;
        Item d = makeItem(Item::Detail, levels, row);
        // index counts only the rows shown so far, so a style that alternates by it stays regular
        // when rows are hidden; a hidden row does not use up a number.
        if (r.rowStyle) d.style = r.rowStyle(r.table, row, index);
        // Must come before the hidden check: a hidden row prints neither itself nor its sub-lines,
        // but it still counts in the sums of its groups.
        for (int l = 0; l < levels; ++l) open[l] << row;
        if (d.style.hidden) continue;
        ++index;
        items << d;
        for (int s = 0; s < r.subLines.size(); ++s) {
            const SubLines& sl = r.subLines[s];
            if (!sl.visible) continue;
            // The detail row is looked up by parentKeys when the two tables name their key fields
            // differently, otherwise by the sub-table's own names. The order of the fields must
            // match, since the key is their values joined.
            const auto found =
                subIndex[s].constFind(joinKey(r.table, row, sl.parentKeys.isEmpty() ? sl.keys : sl.parentKeys));
            if (found == subIndex[s].cend()) continue;
            for (int subRow : *found) {
                Item sub = makeItem(Item::SubLine, levels, subRow);
                sub.sub = s;
                items << sub;
            }
        }
    }
    // first is still true when no row passed the filter, and then there is no group to close.
    if (!first) closeFrom(0);
    // Sums all filtered rows, hidden ones included. With no rows the summary still prints, with
    // zeros.
    if (r.summaryVisible && !r.summarySums.isEmpty()) {
        Item s = makeItem(Item::Summary, 0, -1, r.summaryLabel);
        s.sums = sumColumns(r, rows, r.summarySums);
        items << s;
    }
    for (int g = 0; g < r.regions.size(); ++g) {
        const Region& reg = r.regions[g];
        if (!reg.visible) continue;
        if (reg.place == Place::Full) {
            for (const Line& line : reg.lines) {
                Item t = makeItem(Item::Text, 0);
                t.line = line;
                items << t;
            }
            continue;
        }
        // Neighbouring left, centre and right regions share one Signatures item and so stand side
        // by side. Lines of a full-width region between them end that item, and the next region
        // starts a new one.
        if (items.isEmpty() || items.last().kind != Item::Signatures) items << makeItem(Item::Signatures, 0);
        items.last().regions << g;
    }
    return items;
}

// One cell as painted: in which column, with what text and font, and where it prints once placed.
struct PaintCell {
    // The first six members are filled by position in the braces of cellsOf, item and
    // columnTitles, so their order matters; the rest is set by place.
    int col;
    QString text;
    QFont font;
    Align align;
    bool wrap;
    bool whole = false;  // an amount: printed whole, never shortened (Painter::place)
    qreal x = 0, w = 0;  // its extent on the line
    qreal h = 0;         // its line's height (an amount made smaller stays on its line)
};

// The cells of a column that print whole: amounts, and right-aligned numbers.
bool printsWhole(const Column& c) { return (c.money || c.align == Align::Right) && !c.wrap; }

// The smallest size an amount is made before it widens into its neighbour text column, and the gap
// it keeps from its neighbours (more than the blank a PDF reader needs to tell two words apart).
constexpr qreal kFloorPt = 6;
constexpr qreal kGapMm = 0.5;

// Geometry and fonts of one device.
struct Painter {
    // Report and painter are held by reference and must outlive this object.
    const Report& r;
    QPainter& p;
    QRectF page;
    QFont body, bold, titleFont, small;
    qreal lineH, titleH, smallH;
    QVector<qreal> colX, colW;
    bool anyWrap = false;  // a visible memo column

    Painter(const Report& rep, QPainter& painter, const QRectF& pageRect) : r(rep), p(painter), page(pageRect) {
        // body has to be set before the first heightOf, because fontEntry derives its cached fonts
        // from it.
        body = QFont(QStringLiteral("Sans Serif"), 8);
        bold = body;
        bold.setBold(true);
        titleFont = QFont(QStringLiteral("Sans Serif"), 12, QFont::Bold);
        small = QFont(QStringLiteral("Sans Serif"), 7);
        lineH = heightOf(body);
        titleH = QFontMetricsF(titleFont, p.device()).height() * 1.4;
        smallH = QFontMetricsF(small, p.device()).height() * 1.2;
        qreal total = 0;
        for (const Column& c : r.columns)
            if (c.visible) {
                total += c.width;
                anyWrap = anyWrap || c.wrap;
            }
        // Column widths are shares of the visible total, not units: visible widths 1, 3 and 2 on a
        // page 1200 wide give 200, 600 and 400. A hidden column gets width 0 but keeps its entry,
        // so colX and colW are indexed like r.columns.
        qreal x = page.left();
        for (const Column& c : r.columns) {
            const qreal w = total > 0 && c.visible ? page.width() * c.width / total : 0;
            colX << x;
            colW << w;
            x += w;
        }
    }

    // Fonts and their line heights, made once per size and weight (a long report asks for them
    // on every line).
    struct FontEntry {
        QFont font;
        qreal height;
        QFontMetricsF metrics;
        qreal amountChar;  // the widest advance of the characters an amount is written with
    };
    static constexpr QStringView kAmountChars = u"0123456789,.()- ";
    static bool amountCharacter(QChar c) { return kAmountChars.contains(c); }
    mutable QHash<qint64, FontEntry> fonts;
    // A size of 0 or less stands for the body's size. The key is the size in hundredths of a
    // point, doubled, plus one for bold: 8 pt gives 1600 and 8 pt bold 1601. The reference leads
    // into the hash, where a later insertion may move the entry, so callers take what they need
    // from it at once.
    const FontEntry& fontEntry(qreal size, bool isBold) const {
        const qint64 key = qRound64((size > 0 ? size : body.pointSizeF()) * 100) * 2 + (isBold ? 1 : 0);
        auto it = fonts.constFind(key);
        if (it == fonts.cend()) {
            QFont f = body;
            if (size > 0) f.setPointSizeF(size);
            f.setBold(isBold);
            // Metrics are taken for the painter's device, since a font's extent in units depends
            // on the resolution being drawn at.
            const QFontMetricsF m(f, p.device());
            qreal widest = 0;
            for (QChar c : kAmountChars) widest = std::max(widest, m.horizontalAdvance(c));
            it = fonts.insert(key, FontEntry{f, m.height() * 1.25, m, widest});
        }
        return *it;
    }
    // Fonts with the body's family and slant are served from the cache; others are measured each
    // time. Both ways use the same 1.25 line factor.
    qreal heightOf(const QFont& f) const {
        if (f.family() == body.family() && f.italic() == body.italic())
            return fontEntry(f.pointSizeF(), f.bold()).height;
        return QFontMetricsF(f, p.device()).height() * 1.25;
    }
    // Millimetres to device units: at 300 dpi, 10 mm is about 118.
    qreal mm(qreal v) const { return v * p.device()->logicalDpiY() / 25.4; }
    QFont font(qreal size, bool isBold) const { return fontEntry(size, isBold).font; }
    // Returns -1 for a hidden column as for an unknown field, so one test lets callers drop the
    // cell.
    int columnOf(const QString& field) const {
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns[c].field == field) return r.columns[c].visible ? c : -1;
        return -1;
    }

    bool logoShown() const { return r.logoVisible && !r.logo.isNull(); }
    qreal logoHeight() const { return lineH * 3; }
    // Width from the image's proportions at three lines of height, at most a quarter of the page.
    // When the limit applies, pageHeader scales the image down inside this box. The max(1, ...)
    // keeps a zero height out of the division.
    qreal logoWidth() const {
        if (!logoShown()) return 0;
        const qreal w = logoHeight() * r.logo.width() / std::max(1, r.logo.height());
        return std::min(w, page.width() * 0.25);
    }
    // The pointers lead into r.elements and hold only while the report is left unchanged.
    QList<const Element*> elementsOf(Band band) const {
        QList<const Element*> out;
        for (const Element& e : r.elements)
            if (e.band == band && e.visible) out << &e;
        return out;
    }
    // The taller of the text lines and the logo. pageHeader advances by the same heights, so a
    // change in what it draws has to be repeated here.
    qreal headerBlock() const {
        qreal h = lineH * r.headerLines.size();
        for (const Element* e : elementsOf(Band::Header)) h += heightOf(font(e->fontSize, e->bold));
        return std::max(h, logoShown() ? logoHeight() : 0.0);
    }
    // With three header lines, no logo or elements, and column titles on every page, this is 3 + 2
    // + 0.5 = 5.5 lines: the rule stands at 3.5, the titles take 3.5 to 4.5, and one blank line
    // follows before the body.
    qreal headerHeight() const {
        return headerBlock() + lineH * (1 + (r.columnTitlesOnEveryPage ? 1 : 0)) + lineH * 0.5;
    }
    // One small line more than footerLines, for the print date, and half a line for the rule above
    // it.
    qreal standardFooter() const { return smallH * (r.footerLines.size() + 1) + lineH * 0.5; }
    // The stamps' own area below the footer's lines.
    qreal stampArea() const {
        if (r.footerStamps.isEmpty()) return mm(r.footerMinHeightMm);
        // The area starts at its minimum and grows until the lowest stamp fits, its offset counted
        // from the area's top.
        qreal h = mm(r.footerMinHeightMm);
        for (const Stamp& s : r.footerStamps) h = std::max(h, mm(s.topMm) + heightOf(font(s.fontSize, false)));
        return h;
    }
    qreal footerHeight() const { return standardFooter() + stampArea(); }
    // The text beside the title is never cut: wider than its third of the line it takes what it
    // needs, and where it would then run into the centred title it prints on a line of its own.
    qreal asideWidth() const {
        if (r.titleAside.isEmpty()) return 0;
        const qreal needed = QFontMetricsF(titleFont, p.device()).horizontalAdvance(r.titleAside) + 4;
        return std::min(std::max(page.width() * 0.35, needed), page.width());
    }
    // The centred title reaches half its width right of the middle. On a page 1000 wide with an
    // aside of 450, a title of 200 needs 100 + 450 = 550 of the 500 there and moves the aside
    // down; a title of 80 needs 490 and does not.
    bool asideOwnLine() const {
        const qreal aside = asideWidth();
        if (aside <= page.width() * 0.35) return false;
        const qreal title = QFontMetricsF(titleFont, p.device()).horizontalAdvance(r.title) + 4;
        return title / 2 + aside > page.width() / 2;
    }
    // Has to equal the distance title() moves down, because paginate and renderOn place the first
    // page's lines by it.
    qreal titleHeight() const {
        qreal h = titleH * (asideOwnLine() ? 2 : 1) + smallH * r.titleNotes.size() + lineH * 0.5;
        for (const Element* e : elementsOf(Band::Title)) h += heightOf(font(e->fontSize, e->bold));
        return h;
    }

    qreal advance(const QString& s, const QFont& f) const {
        if (f.family() == body.family() && f.italic() == body.italic())
            return fontEntry(f.pointSizeF(), f.bold()).metrics.horizontalAdvance(s);
        return QFontMetricsF(f, p.device()).horizontalAdvance(s);
    }

    // At most the width of s: for an amount of the body's family, its length in its widest
    // character, which spares measuring (shaping) the text of nearly every amount; otherwise
    // measured.
    qreal widthBound(const QString& s, const QFont& f) const {
        if (f.family() == body.family() && f.italic() == body.italic() &&
            std::all_of(s.cbegin(), s.cend(), amountCharacter))
            return fontEntry(f.pointSizeF(), f.bold()).amountChar * s.size();
        return advance(s, f);
    }

    // The largest size, from the font's own down to least in quarter points, at which s fits in width.
    qreal fittingSize(const QString& s, const QFont& f, qreal width, qreal least) const {
        // least must not exceed the font's own size, as std::clamp needs ordered bounds; place
        // passes min(kFloorPt, size) for this reason. The result may still be too wide when it
        // equals least.
        const qreal from = f.pointSizeF();
        if (widthBound(s, f) <= width) return from;
        const qreal need = advance(s, f);
        if (need <= width) return from;
        // Scales in proportion and rounds down to a quarter point: 8 pt, room 67 and need 80 give
        // 6.7, so 6.5. Text does not shrink exactly in proportion to its size, hence the measuring
        // loop after it.
        qreal size = std::clamp(std::floor(from * std::max<qreal>(width, 0) / need * 4) / 4, least, from);
        while (size > least && advance(s, font(size, f.bold())) > width) size = std::max(least, size - 0.25);
        return size;
    }

    // The nearest column that takes width, from col in the direction of step.
    int neighbour(int col, int step) const {
        // Hidden columns have width 0 and are passed over; -1 means the edge of the page was
        // reached.
        for (int c = col + step; c >= 0 && c < colW.size(); c += step)
            if (colW[c] > 0) return c;
        return -1;
    }

    // Places the cells of one line. An amount that is wider than its column (less its gaps) is made
    // smaller down to kFloorPt; still too wide, it takes the room it lacks from its neighbour text
    // column (the left one when it is right-aligned or centred, the right one when left-aligned);
    // and past that it is made as small as it must. The text cells then give way to the amounts
    // that grew into their columns. An amount never takes room from another amount.
    void place(QList<PaintCell>& cells) const {
        QVector<qreal> lent(colW.size(), 0);  // room each text column gave to amounts
        // The height is taken before any shrinking, so a smaller amount keeps the line height of
        // its original font.
        for (PaintCell& pc : cells) {
            pc.x = colX[pc.col];
            pc.w = colW[pc.col];
            pc.h = heightOf(pc.font);
        }
        const qreal gaps = 2 * mm(kGapMm);
        // Example: a column of 100 with gaps of 10 leaves 90. An amount of 130 at 8 pt would need
        // about 5.5 pt, stops at 6 pt and is then 97.5 wide, so it takes 7.5 from the text column
        // beside it: when right-aligned, x moves left by 7.5 and w becomes 107.5.
        for (PaintCell& pc : cells) {
            if (!pc.whole || pc.text.isEmpty()) continue;
            qreal room = pc.w - gaps;
            qreal size = fittingSize(pc.text, pc.font, room, std::min(kFloorPt, pc.font.pointSizeF()));
            QFont f = size < pc.font.pointSizeF() ? font(size, pc.font.bold()) : pc.font;
            // The cheap upper bound settles most cells; 0 only says that the text fits, and exact
            // measuring is left for the rest.
            const qreal need = widthBound(pc.text, f) <= room ? 0 : advance(pc.text, f);
            if (need > room) {
                const int n = neighbour(pc.col, pc.align == Align::Left ? 1 : -1);
                if (n >= 0 && !printsWhole(r.columns[n])) {
                    // Two amounts can border on the same text column from both sides, so each may
                    // take only what the other has left.
                    const qreal take = std::min(need - room, colW[n] - lent[n]);
                    lent[n] += take;
                    pc.w += take;
                    if (pc.align != Align::Left) pc.x -= take;
                    room += take;
                }
                // Last resort: with no room to borrow, or not enough, the size goes down as far as
                // 1 pt.
                if (need > room) f = font(fittingSize(pc.text, f, room, 1), f.bold());
            }
            pc.font = f;
        }
        // A text cell from 0 to 200 with an amount at 190 to 300 keeps 0 to 190. When the amount
        // starts at or before the text's own left edge, the text begins where the amount ends
        // instead; the min keeps its width from turning negative.
        for (PaintCell& pc : cells) {
            if (pc.whole) continue;
            for (const PaintCell& m : cells) {
                if (!m.whole || m.x >= pc.x + pc.w || m.x + m.w <= pc.x) continue;
                if (m.x > pc.x) {
                    pc.w = m.x - pc.x;
                } else {
                    const qreal right = pc.x + pc.w;
                    pc.x = std::min(m.x + m.w, right);
                    pc.w = right - pc.x;
                }
            }
        }
    }

    // Builds and places the cells of a detail or sub-line. Both itemHeight and item call it, so
    // the wrapping measured for a page is the wrapping painted on it.
    QList<PaintCell> cellsOf(const Item& it) const {
        QList<PaintCell> out;
        if (it.kind == Item::Detail) {
            for (int c = 0; c < r.columns.size(); ++c) {
                const Column& col = r.columns[c];
                if (!col.visible) continue;
                // A size or weight set for the field wins over the row's; a size of 0 ends up as
                // the body's in fontEntry.
                const qreal size = it.style.fieldSizes.value(col.field, it.style.fontSize);
                const bool b = it.style.fieldBold.value(col.field, it.style.bold);
                out << PaintCell{c, cellText(r, it.row, col), font(size, b), col.align, col.wrap, printsWhole(col)};
            }
        } else if (it.kind == Item::SubLine) {
            const SubLines& sl = r.subLines[it.sub];
            for (const Column& col : sl.columns) {
                if (!col.visible) continue;
                // A sub-line has no columns of its own on the page: each cell stands in the report
                // column named by under, or in the one with the same field. Where that column is
                // hidden or unknown, the cell is left out.
                const int c = columnOf(col.under.isEmpty() ? col.field : col.under);
                if (c >= 0)
                    out << PaintCell{c, subCellText(r, sl, it.row, col), small, col.align, col.wrap, printsWhole(col)};
            }
        }
        place(out);
        return out;
    }

    // At least one body line. Expects placed cells, because a memo text may have given up width to
    // an amount and then wraps into more lines.
    qreal cellsHeight(const QList<PaintCell>& cells) const {
        qreal h = lineH;
        for (const PaintCell& pc : cells)
            h = std::max(h, pc.wrap ? heightOf(pc.font) * wrappedLines(pc.text, pc.w, pc.font).size() : pc.h);
        return h;
    }

    // Must match the drawing in item: two lines for the space, the rule and its gap, the longest
    // block's text, and half a line below.
    qreal signaturesHeight(const Item& it) const {
        int lines = 0;
        for (int g : it.regions) lines = std::max(lines, int(r.regions[g].lines.size()));
        return lineH * 2 + smallH * lines + lineH * 0.5;
    }

    qreal itemHeight(const Item& it) const {
        switch (it.kind) {
            case Item::Detail:
                if (!anyWrap && it.style.fontSize <= 0 && it.style.fieldSizes.isEmpty())
                    return lineH;  // the common line: no text needs measuring
                return cellsHeight(cellsOf(it));
            case Item::SubLine:
                return cellsHeight(cellsOf(it));
            case Item::Text:
                return std::max(lineH, heightOf(font(it.line.fontSize, it.line.bold)));
            case Item::PageBreak:
                return 0;
            case Item::Signatures:
                return signaturesHeight(it);
            // Group headers, column titles, group footers and the summary take exactly one body
            // line.
            default:
                return lineH;
        }
    }

    // The text broken at blanks (or inside a word too long for the width) into lines that fit.
    QStringList wrappedLines(const QString& s, qreal width, const QFont& f) const {
        const QFontMetricsF fm(f, p.device());
        // The 2 units are the inset of one unit on each side that text() draws with.
        const qreal w = std::max<qreal>(width - 2, 1);
        QStringList out;
        // Each newline starts a new line, and an empty paragraph gives an empty one, so even an
        // empty text counts as one line. Runs of blanks between words collapse into one.
        for (const QString& paragraph : s.split(u'\n')) {
            QString line;
            for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (fm.horizontalAdvance(candidate) <= w) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty()) out << line;
                line = word;
                // A word wider than the column is cut where it no longer fits.
                while (line.size() > 1 && fm.horizontalAdvance(line) > w) {
                    // Takes at least one character each time, so the loop ends however narrow the
                    // column is. If three characters fit, "ABCDEFGH" becomes "ABC" and "DEF", and
                    // "GH" stays in line to be joined by the next word.
                    int n = line.size() - 1;
                    while (n > 1 && fm.horizontalAdvance(line.left(n)) > w) --n;
                    out << line.left(n);
                    line = line.mid(n);
                }
            }
            out << line;
        }
        return out;
    }

    static Qt::Alignment alignmentOf(Align a) {
        return (a == Align::Right    ? Qt::AlignRight
                : a == Align::Center ? Qt::AlignHCenter
                                     : Qt::AlignLeft) |
               Qt::AlignVCenter;
    }

    // A text, shortened with "…" where it does not fit.
    void text(const QRectF& rect, const QString& s, Align a, const QFont& f) {
        p.setFont(f);
        const QString shown = QFontMetricsF(f, p.device()).elidedText(s, Qt::ElideRight, rect.width() - 2);
        p.drawText(rect.adjusted(1, 0, -1, 0), alignmentOf(a), shown);
    }

    // The cells of a placed line: amounts whole within their gaps, texts shortened or wrapped.
    void paintCells(const QList<PaintCell>& cells, qreal y) {
        const qreal gap = mm(kGapMm);
        for (const PaintCell& pc : cells) {
            if (pc.whole) {
                p.setFont(pc.font);
                // An amount is drawn without elision: a shortened number would read as a different
                // one. place has already made it fit between the gaps.
                p.drawText(QRectF(pc.x + gap, y, std::max<qreal>(pc.w - 2 * gap, 0), pc.h), alignmentOf(pc.align),
                           pc.text);
            } else if (!pc.wrap) {
                text(QRectF(pc.x, y, pc.w, pc.h), pc.text, pc.align, pc.font);
            } else {
                const qreal lh = heightOf(pc.font);
                qreal ly = y;
                for (const QString& line : wrappedLines(pc.text, pc.w, pc.font)) {
                    text(QRectF(pc.x, ly, pc.w, lh), line, pc.align, pc.font);
                    ly += lh;
                }
            }
        }
    }

    // The page header; on the first page the title band follows the header's rule, so that the
    // column titles that close the header stand right above the lines.
    void pageHeader(int pageNo, int pages) {
        qreal y = page.top();
        const qreal left = page.left() + (logoShown() ? logoWidth() + lineH : 0);
        // Header lines end at three quarters of the page, measured from its left edge with the
        // logo included, which leaves the top right corner for the page number.
        const qreal width = page.width() * 0.75 - (left - page.left());
        if (logoShown()) {
            const QRectF box(page.left(), page.top(), logoWidth(), logoHeight());
            const QSizeF sz = QSizeF(r.logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(box.left() + (box.width() - sz.width()) / 2,
                               box.top() + (box.height() - sz.height()) / 2, sz.width(), sz.height()),
                        r.logo);
        }
        for (int i = 0; i < r.headerLines.size(); ++i) {
            text(QRectF(left, y, width, lineH), r.headerLines[i], Align::Left, i == 0 ? bold : body);
            y += lineH;
        }
        for (const Element* e : elementsOf(Band::Header)) {
            const QFont f = font(e->fontSize, e->bold);
            const qreal h = heightOf(f);
            text(QRectF(left, y, page.right() - left, h), e->text, e->align, f);
            y += h;
        }
        // With firstPageNumber 5, the second of three pages shows 6, and the total shown is 7.
        const int shown = pageNo + r.firstPageNumber - 1;
        // The total is passed only when the format has a place for it, as QString::arg warns about
        // an argument without a marker.
        const QString number = r.pageNumberFormat.contains(QLatin1String("%2"))
                                   ? r.pageNumberFormat.arg(shown).arg(pages + r.firstPageNumber - 1)
                                   : r.pageNumberFormat.arg(shown);
        text(QRectF(page.left(), page.top(), page.width(), lineH), number, Align::Right, body);
        y = page.top() + headerBlock() + lineH * 0.5;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        if (r.columnTitlesOnEveryPage) {
            // Here the title is drawn by the header, between its rule and the column titles.
            // Without column titles on every page renderOn draws it instead, so exactly one of the
            // two places may do so.
            if (pageNo == 1) y = title(y);
            columnTitles(y);
        }
    }

    // The titles stand as the cells below them: an amount column's title is placed as an amount.
    // A line of cells of height h with a label at the left (after the indent): the cells are placed and painted, and
    // the label stops where the first of them starts.
    void labelledCells(QList<PaintCell>& cells, qreal y, qreal h, qreal indent, const QString& label, const QFont& f) {
        place(cells);
        qreal labelRight = page.right();
        for (PaintCell& pc : cells) {
            // The leftmost placed cell limits the label, even if that cell has grown beyond its
            // column; a long label is shortened there rather than running under an amount.
            labelRight = std::min(labelRight, pc.x);
            // Replaces the height set by place, so that cells and label are centred in the same
            // line.
            pc.h = h;
        }
        paintCells(cells, y);
        if (!label.isEmpty())
            text(QRectF(page.left() + indent, y, std::max<qreal>(labelRight - page.left() - indent, 1), h), label,
                 Align::Left, f);
    }

    // Titles are placed like data cells but never wrapped, so they always fill one line; the title
    // of an amount column is shrunk rather than cut.
    void columnTitles(qreal y) {
        QList<PaintCell> cells;
        for (int c = 0; c < r.columns.size(); ++c) {
            const Column& col = r.columns[c];
            if (col.visible) cells << PaintCell{c, col.title, bold, col.align, false, printsWhole(col)};
        }
        place(cells);
        paintCells(cells, y);
        p.drawLine(QPointF(page.left(), y + lineH), QPointF(page.right(), y + lineH));
    }

    void pageFooter(const QDateTime& when) {
        // Works upwards from the page's bottom by footerHeight. Date and footer lines then end
        // exactly where the stamp area begins.
        qreal y = page.bottom() - footerHeight() + lineH * 0.5;
        p.drawLine(QPointF(page.left(), y - lineH * 0.25), QPointF(page.right(), y - lineH * 0.25));
        text(QRectF(page.left(), y, page.width(), smallH), when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
             Align::Left, small);
        for (const QString& line : r.footerLines) {
            y += smallH;
            text(QRectF(page.left(), y, page.width(), smallH), line, Align::Left, small);
        }
        const qreal top = page.bottom() - stampArea();
        for (const Stamp& s : r.footerStamps) {
            const QFont f = font(s.fontSize, false);
            const qreal x = page.left() + mm(s.leftMm);
            text(QRectF(x, top + mm(s.topMm), std::max<qreal>(page.right() - x, 1), heightOf(f)), s.text, Align::Left,
                 f);
        }
    }

    // Draws the title band and returns the y below it; every step down has its counterpart in
    // titleHeight. An aside that needs its own line goes under the centred title.
    qreal title(qreal y) {
        text(QRectF(page.left(), y, page.width(), titleH), r.title, Align::Center, titleFont);
        if (asideOwnLine()) y += titleH;
        if (!r.titleAside.isEmpty()) {
            const qreal w = asideWidth();
            text(QRectF(page.right() - w, y, w, titleH), r.titleAside, Align::Right, titleFont);
        }
        y += titleH;
        for (const Element* e : elementsOf(Band::Title)) {
            const QFont f = font(e->fontSize, e->bold);
            const qreal h = heightOf(f);
            text(QRectF(page.left(), y, page.width(), h), e->text, e->align, f);
            y += h;
        }
        for (const QString& n : r.titleNotes) {
            text(QRectF(page.left(), y, page.width(), smallH), n, Align::Left, small);
            y += smallH;
        }
        return y + lineH * 0.5;
    }

    // Draws one item at y. h is the height that paginate measured for it, which the shading and
    // the text lines rely on.
    void item(const Item& it, qreal y, qreal h) {
        const qreal indent = lineH * 0.8 * it.level;
        switch (it.kind) {
            case Item::GroupHeader:
                text(QRectF(page.left() + indent, y, page.width() - indent, lineH), it.text, Align::Left, bold);
                break;
            case Item::ColumnTitles:
                columnTitles(y);
                break;
            case Item::Detail:
            case Item::SubLine: {
                const QList<PaintCell> cells = cellsOf(it);
                const QColor shade = it.kind == Item::Detail ? it.style.shade : r.subLines[it.sub].shade;
                // The shade is painted first, over the full page width, or it would cover the
                // cells.
                if (shade.isValid()) p.fillRect(QRectF(page.left(), y, page.width(), h), shade);
                paintCells(cells, y);
                break;
            }
            case Item::Text: {
                const QFont f = font(it.line.fontSize, it.line.bold);
                QList<PaintCell> cells;
                for (auto c = it.line.cells.cbegin(); c != it.line.cells.cend(); ++c) {
                    // A cell for a hidden or unknown column is dropped; the others take the
                    // alignment of their column.
                    const int col = columnOf(c.key());
                    if (col >= 0)
                        cells << PaintCell{col, c.value(), f, r.columns[col].align, false, printsWhole(r.columns[col])};
                }
                labelledCells(cells, y, h, indent, it.line.text, f);
                break;
            }
            case Item::PageBreak:
                break;
            case Item::Signatures: {
                const qreal third = page.width() / 3;
                for (int g : it.regions) {
                    const Region& reg = r.regions[g];
                    // The page is split into thirds, and a block's place alone picks its third, so
                    // a single right-hand block still stands at the right.
                    const int slot = reg.place == Place::Left ? 0 : reg.place == Place::Center ? 1 : 2;
                    const qreal x = page.left() + third * slot;
                    qreal ly = y + lineH * 1.75;
                    p.drawLine(QPointF(x + third * 0.1, ly), QPointF(x + third * 0.9, ly));
                    ly += lineH * 0.25;
                    for (const Line& line : reg.lines) {
                        const QFont f = line.fontSize > 0 ? font(line.fontSize, line.bold) : small;
                        text(QRectF(x, ly, third, smallH), line.text, Align::Center, f);
                        ly += smallH;
                    }
                }
                break;
            }
            case Item::GroupFooter:
            case Item::Summary: {
                p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
                QList<PaintCell> cells;
                for (int c = 0; c < r.columns.size(); ++c)
                    if (it.sums[c]) {
                        QString s = formatMoney(r, r.columns[c], *it.sums[c]);
                        const Group* g = it.kind == Item::GroupFooter ? &r.groups[it.level] : nullptr;
                        // Only group footers carry the mark. Its "*" is not among the amount
                        // characters, so such a sum is measured exactly instead of by the width
                        // bound.
                        if (g && g->markedSums.contains(r.columns[c].field)) s += QStringLiteral(" (*)");
                        // A sum prints whole whatever its column's alignment, since it is an
                        // amount even in a column not flagged as money.
                        cells << PaintCell{c, s, bold, r.columns[c].align, false, true};
                    }
                labelledCells(cells, y, lineH, indent, it.text, bold);
                break;
            }
        }
    }
};

// Splits the items into pages: each page is a range [begin, end).
QList<std::pair<int, int>> paginate(const Painter& pp, const QList<Item>& items, QVector<qreal>& heights) {
    // Fills pages from the top and starts a new one when the next item would pass bodyBottom. The
    // heights are stored for the painting, so heights must already have one entry per item.
    QList<std::pair<int, int>> pages;
    const qreal bodyTop = pp.page.top() + pp.headerHeight();
    const qreal bodyBottom = pp.page.bottom() - pp.footerHeight();
    // The title band takes room on the first page only; later pages start at bodyTop.
    qreal y = bodyTop + pp.titleHeight();
    int begin = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].kind == Item::PageBreak) {
            // A break at the start of a page is ignored, as that page is still empty. Otherwise
            // the break becomes the first item of the next page, where it draws nothing and has
            // height 0.
            if (i > begin) {
                pages << std::make_pair(begin, i);
                begin = i;
                y = bodyTop;
            }
            continue;
        }
        const qreal h = pp.itemHeight(items[i]);
        heights[i] = h;
        // A group header is not left alone at the foot of a page.
        const qreal need = items[i].kind == Item::GroupHeader ? h * 2 : h;
        // With the bottom at 1000, y at 950 and lines of 30, a detail ends at 980 and stays, while
        // a group header asks for 60 and moves on. The first item of a page stays even if it is
        // too tall, since a new page would give it no more room.
        if (y + need > bodyBottom && i > begin) {
            pages << std::make_pair(begin, i);
            begin = i;
            y = bodyTop;
        }
        y += h;
    }
    // The last range is added even when there are no items, so an empty report still gives one
    // page with header, title and footer.
    pages << std::make_pair(begin, static_cast<int>(items.size()));
    return pages;
}

// Read once and used for all pages, so paper, orientation and margins must be set on the device
// before painting begins.
QRectF pageRectOf(QPainter& p) { return QRectF(0, 0, p.device()->width(), p.device()->height()); }

// Returns the number of pages, or 0 on failure; as paginate yields at least one page, 0 is not
// ambiguous. With paint false it only lays out and counts.
int renderOn(const Report& r, QPagedPaintDevice* device, bool paint) {
    QPainter p;
    if (!p.begin(device)) return 0;
    Painter pp(r, p, pageRectOf(p));
    const QList<Item> items = flatten(r);
    QVector<qreal> heights(items.size(), 0);
    // The whole report is paginated before the first stroke, because the header of page one may
    // print the total number of pages.
    const auto pages = paginate(pp, items, heights);
    // One moment for the whole run, so all footers show the same time.
    const QDateTime when = r.printedAt.isValid() ? r.printedAt : QDateTime::currentDateTime();
    if (paint) {
        for (int pg = 0; pg < pages.size(); ++pg) {
            // The device already stands on its first page after begin, so newPage is called only
            // between pages.
            if (pg > 0 && !device->newPage()) {
                p.end();
                return 0;
            }
            pp.pageHeader(pg + 1, static_cast<int>(pages.size()));
            qreal y = pp.page.top() + pp.headerHeight();
            // If the header already drew the title, only its height is added; otherwise it is
            // drawn here and returns where the lines start.
            if (pg == 0) y = r.columnTitlesOnEveryPage ? y + pp.titleHeight() : pp.title(y);
            for (int i = pages[pg].first; i < pages[pg].second; ++i) {
                pp.item(items[i], y, heights[i]);
                y += heights[i];
            }
            pp.pageFooter(when);
        }
    }
    // The end writes what closes the document (a PDF's tail): a painter that cannot end has not
    // made the document.
    if (!p.end()) return 0;
    return static_cast<int>(pages.size());
}

void setUp(const Report& r, QPagedPaintDevice* device) {
    // Margins come last, because Qt checks them against the page in force.
    device->setPageSize(pageSizeOf(r.paper));
    device->setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device->setPageMargins(r.marginsMm, QPageLayout::Millimeter);
}

}  // namespace

QPageSize pageSizeOf(PaperSize paper) {
    return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

// A null device counts as a failure and gives 0.
int render(const Report& r, QPagedPaintDevice* device) { return device ? renderOn(r, device, true) : 0; }

bool writePdf(const Report& r, const QString& path, QString* error) {
    // Written as every delivered file is: into a temporary file beside the target, renamed over
    // it only once the painter has ended and every byte reached the file.
    files::DeliveredFile out(path);
    if (out.open()) {
        {
            // The inner block destroys the writer before commit, so nothing can still write to the
            // file when it is delivered.
            QPdfWriter w(&out);
            // Must precede the layout: font metrics and millimetres are converted at the device's
            // resolution.
            w.setResolution(300);
            w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            w.setCreator(pdfCreator());
            w.setTitle(r.title);
            // Qt writes no author of its own: the document's XMP carries it (with the PDF/A-1b
            // identity, which replacing Qt's XMP would otherwise lose).
            auto esc = [](const QString& t) { return t.toHtmlEscaped().toUtf8(); };
            const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
            // Title and creator are escaped because a "&" or "<" in them would break the XML. They
            // repeat what setTitle and setCreator received, so the two descriptions of the
            // document have to be changed together.
            w.setDocumentXmpMetadata(
                "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
                esc(r.title) +
                "</rdf:li></rdf:Alt></dc:title>"
                "<dc:creator><rdf:Seq><rdf:li>" +
                esc(pdfCreator()) +
                "</rdf:li></rdf:Seq></dc:creator></rdf:Description>\n"
                "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                "<xmp:CreatorTool>" +
                esc(pdfCreator()) + "</xmp:CreatorTool><xmp:CreateDate>" + when +
                "</xmp:CreateDate>"
                "</rdf:Description>\n"
                "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
                "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance></rdf:Description>\n"
                "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>");
            setUp(r, &w);
            // The failure is only recorded here. commit is called in either case, and failed()
            // afterwards decides what the caller is told, also when the file could not be opened.
            if (renderOn(r, &w, true) == 0) out.fail(QStringLiteral("O relatório não pôde ser desenhado no PDF."));
        }
        out.commit();
    }
    if (out.failed()) {
        if (error) *error = out.failure();
        return false;
    }
    return true;
}

// Takes its page set-up from the report, not from the printer given. True means that at least one
// page was drawn and the painter ended properly, which holds for a report without rows too.
bool print(const Report& r, QPrinter* printer) {
    if (!printer) return false;
    printer->setPageSize(pageSizeOf(r.paper));
    printer->setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageMargins(r.marginsMm, QPageLayout::Millimeter);
    printer->setCreator(pdfCreator());
    printer->setDocName(r.title);
    return renderOn(r, printer, true) > 0;
}

void preview(const Report& r, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(pageSizeOf(r.paper));
    printer.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(r.title);
    // The dialog may ask for painting more than once, and each time print sets the report's paper
    // and margins again and lays everything out anew. Capturing r by reference is enough because
    // exec blocks until the dialog closes.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&r](QPrinter* p) { print(r, p); });
    if (r.previewMaximized) {
        dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
        // The report's zoom applies only to a maximized preview; otherwise the dialog keeps its
        // own.
        if (auto* w = dlg.findChild<QPrintPreviewWidget*>()) w->setZoomFactor(r.previewZoom);
    }
    dlg.exec();
}

// ---- Spreadsheet ---------------------------------------------------------------------------

namespace {

// Writes the items into one worksheet. The object owns the workbook until write hands it to
// closeWorkbook; if write stops earlier, the destructor closes it. Each step returns false at the
// first error, which ends the writing.
class XlsxWriter {
public:
    explicit XlsxWriter(files::DeliveredFile& out) : out_(out), wb_(newWorkbook(out)) {}
    ~XlsxWriter() {
        if (wb_) workbook_close(wb_);  // only on an earlier failure; the result no longer matters
    }

    bool check(lxw_error e) { return checkSpreadsheet(e, out_); }
    bool fail(const QString& why) {
        out_.fail(why);
        return false;
    }

    bool write(const Report& r, const QList<Item>& items) {
        if (!wb_) return false;
        lxw_worksheet* ws = workbook_add_worksheet(wb_, nullptr);
        lxw_format* textFmt = workbook_add_format(wb_);
        lxw_format* boldFmt = workbook_add_format(wb_);
        lxw_format* moneyFmt = workbook_add_format(wb_);
        lxw_format* boldMoneyFmt = workbook_add_format(wb_);
        if (!ws || !textFmt || !boldFmt || !moneyFmt || !boldMoneyFmt)
            return fail(QStringLiteral("Memória insuficiente para montar a planilha."));
        // "@" is the spreadsheet's text format, so a code such as "00123" keeps its zeros when the
        // cell is edited.
        format_set_num_format(textFmt, "@");
        format_set_bold(boldFmt);
        // Negative amounts show in parentheses, so -1234.5 appears as (1,234.50). The report's own
        // money patterns are not used for number cells.
        format_set_num_format(moneyFmt, "#,##0.00;(#,##0.00)");
        format_set_num_format(boldMoneyFmt, "#,##0.00;(#,##0.00)");
        format_set_bold(boldMoneyFmt);

        // Only the visible columns take spreadsheet columns, one after the other.
        QVector<int> xcol(r.columns.size(), -1);
        QHash<QString, int> xcolOf;
        int visible = 0;
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns[c].visible) {
                // Closes the gaps left by hidden columns: visible, hidden, visible gives 0, -1, 1.
                xcol[c] = visible++;
                xcolOf.insert(r.columns[c].field, xcol[c]);
            }
        // The next free row; each kind of item moves it on by the rows it used.
        lxw_row_t row = 0;
        auto str = [&](lxw_row_t rr, int cc, const QString& s, lxw_format* f) {
            return check(worksheet_write_string(ws, rr, static_cast<lxw_col_t>(cc), s.toUtf8().constData(), f));
        };
        auto money = [&](lxw_row_t rr, int cc, const Decimal& d, lxw_format* f) {
            // The cell holds a number for the spreadsheet's own sums; the exact text is the source.
            return check(worksheet_write_number(ws, rr, static_cast<lxw_col_t>(cc), d.toString().toDouble(), f));
        };
        auto line = [&](const Line& l) {
            lxw_format* f = l.bold ? boldFmt : textFmt;
            if (!l.text.isEmpty() && !str(row, 0, l.text, f)) return false;
            for (auto c = l.cells.cbegin(); c != l.cells.cend(); ++c) {
                if (!xcolOf.contains(c.key())) continue;
                // An amount given for the field is written as a number, so that it can be summed;
                // without one the cell's text is used.
                const auto amount = l.amounts.constFind(c.key());
                const bool ok = amount != l.amounts.cend()
                                    ? money(row, xcolOf.value(c.key()), *amount, l.bold ? boldMoneyFmt : moneyFmt)
                                    : str(row, xcolOf.value(c.key()), c.value(), f);
                if (!ok) return false;
            }
            ++row;
            return true;
        };
        if (!str(row++, 0, r.title + (r.titleAside.isEmpty() ? QString() : QStringLiteral(" ") + r.titleAside),
                 boldFmt))
            return false;
        for (const QString& h : r.headerLines)
            if (!str(row++, 0, h, textFmt)) return false;
        // Elements of both the header and the title band come here, as a sheet has no page bands.
        for (const Element& e : r.elements)
            if (e.visible && !str(row++, 0, e.text, e.bold ? boldFmt : textFmt)) return false;
        for (const QString& n : r.titleNotes)
            if (!str(row++, 0, n, textFmt)) return false;
        ++row;
        for (const Item& it : items) {
            switch (it.kind) {
                case Item::GroupHeader:
                    if (!str(row++, 0, it.text, boldFmt)) return false;
                    break;
                case Item::ColumnTitles:
                    for (int c = 0; c < r.columns.size(); ++c)
                        if (xcol[c] >= 0 && !str(row, xcol[c], r.columns[c].title, boldFmt)) return false;
                    ++row;
                    break;
                case Item::Detail:
                    for (int c = 0; c < r.columns.size(); ++c) {
                        const Column& col = r.columns[c];
                        if (xcol[c] < 0) continue;
                        const Cell cell = r.table.cell(it.row, col.field);
                        const bool b = it.style.fieldBold.value(col.field, it.style.bold);
                        // With a cellText hook even money cells are written as text, since what
                        // the hook returns may differ from the stored amount.
                        const bool ok = col.money && cell.amount && !r.cellText
                                            ? money(row, xcol[c], *cell.amount, b ? boldMoneyFmt : moneyFmt)
                                            : str(row, xcol[c], cellText(r, it.row, col), b ? boldFmt : textFmt);
                        if (!ok) return false;
                    }
                    ++row;
                    break;
                case Item::SubLine: {
                    const SubLines& sl = r.subLines[it.sub];
                    for (const Column& col : sl.columns) {
                        // As on paper, a sub-line's cell goes under the column it names, and is
                        // left out if that one has no spreadsheet column.
                        const int cc = xcolOf.value(col.under.isEmpty() ? col.field : col.under, -1);
                        if (!col.visible || cc < 0) continue;
                        const Cell cell = sl.table.cell(it.row, col.field);
                        const bool ok = col.money && cell.amount
                                            ? money(row, cc, *cell.amount, moneyFmt)
                                            : str(row, cc, subCellText(r, sl, it.row, col), textFmt);
                        if (!ok) return false;
                    }
                    ++row;
                    break;
                }
                case Item::Text:
                    if (!line(it.line)) return false;
                    break;
                case Item::PageBreak:
                    break;
                case Item::Signatures: {
                    // Each block in its own column group, as on paper: left, centre, right thirds.
                    int lines = 0;
                    for (int g : it.regions) lines = std::max(lines, int(r.regions[g].lines.size()));
                    for (int g : it.regions) {
                        const Region& reg = r.regions[g];
                        // With 9 visible columns the blocks start at 0, 3 and 6. The lower limits
                        // 1 and 2 keep the three apart when there are few columns: with 2 visible
                        // they start at 0, 1 and 2.
                        const int cc = reg.place == Place::Left     ? 0
                                       : reg.place == Place::Center ? std::max(1, visible / 3)
                                                                    : std::max(2, 2 * visible / 3);
                        for (int i = 0; i < reg.lines.size(); ++i)
                            if (!str(row + static_cast<lxw_row_t>(i), cc, reg.lines[i].text, textFmt)) return false;
                    }
                    // The blocks share their rows, so the longest one sets how far to move on.
                    row += static_cast<lxw_row_t>(lines);
                    break;
                }
                case Item::GroupFooter:
                case Item::Summary:
                    if (!it.text.isEmpty() && !str(row, 0, it.text, boldFmt)) return false;
                    for (int c = 0; c < r.columns.size(); ++c)
                        if (it.sums[c] && xcol[c] >= 0 && !money(row, xcol[c], *it.sums[c], boldMoneyFmt)) return false;
                    ++row;
                    break;
            }
        }
        // A relative width of 2 becomes 24 characters; 0.5 would give 6 and is raised to the
        // minimum of 8.
        for (int c = 0; c < r.columns.size(); ++c)
            if (xcol[c] >= 0 &&
                !check(worksheet_set_column(ws, static_cast<lxw_col_t>(xcol[c]), static_cast<lxw_col_t>(xcol[c]),
                                            std::max(8.0, 12.0 * r.columns[c].width), nullptr)))
                return false;
        lxw_workbook* wb = wb_;
        // Cleared before closing, or the destructor would close the same workbook a second time.
        wb_ = nullptr;
        return closeWorkbook(wb, out_);
    }

private:
    files::DeliveredFile& out_;
    lxw_workbook* wb_ = nullptr;
};

}  // namespace

bool writeXlsx(const Report& r, const QString& path, QString* error) {
    files::DeliveredFile out(path);
    if (out.open()) {
        {
            XlsxWriter w(out);
            // The result can be ignored, because failures are kept in out and checked after
            // commit. The block ends first, so the workbook is closed by then on every path.
            w.write(r, flatten(r));
        }
        out.commit();
    }
    if (out.failed()) {
        if (error) *error = out.failure();
        return false;
    }
    return true;
}

}  // namespace zovran::report
