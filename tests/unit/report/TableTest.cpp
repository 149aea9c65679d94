// The report table's storage: what is written is read back (texts, amounts, empty and unset
// cells), sort and filter keep their order rules, and a large table crosses every storage boundary.
#include "platform/report/Table.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zovran;
using namespace zovran::report;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The texts of one field, row by row.
QStringList column(const Table& t, const QString& field) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) out << t.text(r, field);
    return out;
}

}  // namespace

TEST(ReportTable, CellsReadBackAsWritten) {
    Table t({"TEXTO", "VALOR"});
    struct Case {
        const char* what;
        std::optional<QString> text;  // unset when empty
        std::optional<Decimal> amount;
        const char* shown;  // the amount's text, when set
        bool null;
    };
    const Case cases[] = {
        {"never set", std::nullopt, std::nullopt, "", true},
        {"empty text", QString(""), std::nullopt, "", true},
        {"zero amount is a value", std::nullopt, Decimal(0, 2), "0.00", false},
        {"ascii", QString("000111"), std::nullopt, "", false},
        {"accents", QStringLiteral("CONTÁBEIS não ç"), std::nullopt, "", false},
        {"outside the BMP", QStringLiteral("clave \U0001D11E fim"), std::nullopt, "", false},
        {"text and amount", QString("x"), Decimal(-1, 0), "-1", false},
        {"scale 1", std::nullopt, Decimal(15, 1), "1.5", false},
        {"scale 18", std::nullopt, Decimal(-5, 18), "-0.000000000000000005", false},
        {"negative cents", std::nullopt, Decimal(-123456, 2), "-1234.56", false},
        {"int64 min", std::nullopt, Decimal(std::numeric_limits<std::int64_t>::min(), 0), "-9223372036854775808",
         false},
        {"int64 max", std::nullopt, Decimal(std::numeric_limits<std::int64_t>::max(), 4), "922337203685477.5807",
         false},
    };
    for (const Case& c : cases) {
        const int row = t.appendRow();
        if (c.text) t.setText(row, "TEXTO", *c.text);
        if (c.amount) t.setAmount(row, "VALOR", *c.amount);
    }
    ASSERT_EQ(t.rowCount(), int(std::size(cases)));
    for (int row = 0; row < t.rowCount(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s(t.text(row, "TEXTO")), s(c.text.value_or(QString())));
        EXPECT_FALSE(t.amount(row, "TEXTO")) << "an amount set on one field stays off the others";
        EXPECT_EQ(t.amount(row, "VALOR").has_value(), c.amount.has_value());
        if (c.amount) {
            EXPECT_EQ(*t.amount(row, "VALOR"), *c.amount);
            EXPECT_EQ(s(t.amount(row, "VALOR")->toString()), c.shown) << "the scale is kept";
        }
        const Cell cell = t.cell(row, "TEXTO");
        EXPECT_EQ(cell.isNull() && t.cell(row, "VALOR").isNull(), c.null);
        EXPECT_TRUE(t.cell(row, "NO_SUCH_FIELD").isNull());
        EXPECT_TRUE(t.text(row, "NO_SUCH_FIELD").isEmpty());
    }

    // Overwriting a cell replaces it; an empty text clears it.
    t.setText(3, "TEXTO", "");
    t.setText(4, "TEXTO", QStringLiteral("é"));
    t.setAmount(2, "VALOR", Decimal(7, 0));
    EXPECT_TRUE(t.text(3, "TEXTO").isEmpty());
    EXPECT_EQ(s(t.text(4, "TEXTO")), "é");
    EXPECT_EQ(t.amount(2, "VALOR"), Decimal(7, 0));
    // Writing to an unknown field is ignored.
    t.setText(0, "NO_SUCH_FIELD", "x");
    t.setAmount(0, "NO_SUCH_FIELD", Decimal(1, 0));
    EXPECT_TRUE(t.cell(0, "TEXTO").isNull());
}

TEST(ReportTable, SortIsStableAmountsNumericallyTextsByCodePoint) {
    // Each row: a key text, a key amount (empty: none), and its number in insertion order.
    struct Row {
        const char* text;
        std::optional<Decimal> amount;
    };
    const std::vector<Row> rows = {
        {"b", Decimal(150, 2)},
        {"a", Decimal(15, 1)},
        {"B", std::nullopt},
        {"a", Decimal(-2, 0)},
        {"\xC3\x89", Decimal(150, 2)},  // É (U+00C9)
        {"Z", std::nullopt},
        {"\xEF\xBF\xBD", Decimal(1, 0)},      // U+FFFD
        {"\xF0\x9D\x84\x9E", Decimal(1, 0)},  // U+1D11E, after U+FFFD by code point
        {"", Decimal(-1000, 3)},
        {"a", std::nullopt},
    };
    Table t({"N", "TEXTO", "VALOR"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = t.appendRow();
        t.setText(r, "N", QString::number(i));
        t.setText(r, "TEXTO", QString::fromUtf8(rows[i].text));
        if (rows[i].amount) t.setAmount(r, "VALOR", *rows[i].amount);
    }
    const struct {
        QStringList by;
        QStringList order;  // of N after the sort
    } cases[] = {
        // texts by code point: "" < "B" < "Z" < "a" < "b" < É < U+FFFD < U+1D11E; equal keys keep their order
        {{"TEXTO"}, {"8", "2", "5", "1", "3", "9", "0", "4", "6", "7"}},
        // no amount first, then numerically whatever the scale (1.5 = 1.50 stay in order)
        {{"VALOR"}, {"2", "5", "9", "3", "8", "6", "7", "0", "1", "4"}},
        {{"VALOR", "TEXTO"}, {"2", "5", "9", "3", "8", "6", "7", "1", "0", "4"}},
        {{"TEXTO", "VALOR"}, {"8", "2", "5", "9", "3", "1", "0", "4", "6", "7"}},
        {{"NO_SUCH_FIELD"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.by.join(",")));
        Table sorted = t;
        sorted.sortBy(c.by);
        EXPECT_EQ(column(sorted, "N"), c.order);
    }
    EXPECT_EQ(column(t, "N").join(""), "0123456789") << "a sorted copy leaves the original alone";
}

TEST(ReportTable, FilterKeepsOrderAndLaterWritesFollowIt) {
    Table t({"N", "VALOR"});
    for (int i = 0; i < 10; ++i) {
        const int r = t.appendRow();
        t.setText(r, "N", QString::number(i));
        t.setAmount(r, "VALOR", Decimal(i % 3 - 1, 0));
    }
    t.sortBy({"VALOR"});
    EXPECT_EQ(column(t, "N").join(","), "0,3,6,9,1,4,7,2,5,8");
    t.filter([](const Table& tb, int row) { return !tb.amount(row, "VALOR")->isZero(); });
    EXPECT_EQ(column(t, "N").join(","), "0,3,6,9,2,5,8");
    // Rows are addressed in the filtered order, and a new row goes at the end.
    t.setText(1, "N", "three");
    const int added = t.appendRow();
    EXPECT_EQ(added, 7);
    t.setText(added, "N", "new");
    EXPECT_EQ(column(t, "N").join(","), "0,three,6,9,2,5,8,new");
    EXPECT_FALSE(t.amount(added, "VALOR"));

    t.filter([](const Table&, int) { return false; });
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.appendRow(), 0);
    EXPECT_TRUE(t.cell(0, "N").isNull()) << "a row after filtering all starts empty";
    t.clear();
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.fields(), QStringList({"N", "VALOR"}));
}

TEST(ReportTable, ManyRowsCrossChunksAndTextBlocks) {
    // More rows than a chunk holds, more distinct texts than are shared, more text than one block,
    // and one text longer than a block.
    constexpr int kRows = 30000;
    Table t({"CONTA", "DESCR", "VALOR"});
    const QString huge = QString(1'600'000, QChar(u'é'));  // 3.2 MB of UTF-8
    for (int i = 0; i < kRows; ++i) {
        const int r = t.appendRow();
        t.setText(r, "CONTA", QStringLiteral("%1").arg(kRows - i, 9, 10, QChar(u'0')));
        t.setText(r, "DESCR", i == 12345 ? huge : QStringLiteral("descrição da conta número %1 ").arg(i).repeated(2));
        if (i % 7 != 0) t.setAmount(r, "VALOR", Decimal(i * 100 + i % 100, i % 3 + 1));
    }
    ASSERT_EQ(t.rowCount(), kRows);
    auto check = [&](int row, int i) {
        ASSERT_EQ(s(t.text(row, "CONTA")), s(QStringLiteral("%1").arg(kRows - i, 9, 10, QChar(u'0'))));
        if (i == 12345)
            ASSERT_TRUE(t.text(row, "DESCR") == huge);
        else
            ASSERT_EQ(s(t.text(row, "DESCR")), s(QStringLiteral("descrição da conta número %1 ").arg(i).repeated(2)));
        if (i % 7 != 0)
            ASSERT_EQ(t.amount(row, "VALOR"), Decimal(i * 100 + i % 100, i % 3 + 1));
        else
            ASSERT_FALSE(t.amount(row, "VALOR"));
    };
    for (int i = 0; i < kRows && !HasFatalFailure(); ++i) check(i, i);
    t.sortBy({"CONTA"});  // descending insertion: the sort reverses the rows
    for (int row = 0; row < kRows && !HasFatalFailure(); ++row) check(row, kRows - 1 - row);

    // An amount set only far down leaves every row before it without one.
    Table sparse({"VALOR"});
    for (int i = 0; i < 9000; ++i) sparse.appendRow();
    sparse.setAmount(8999, "VALOR", Decimal(-1, 2));
    EXPECT_FALSE(sparse.amount(0, "VALOR"));
    EXPECT_FALSE(sparse.amount(8998, "VALOR"));
    EXPECT_EQ(sparse.amount(8999, "VALOR"), Decimal(-1, 2));
}
