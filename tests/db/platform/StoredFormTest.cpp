// The stored form of a bound value, against what the engine stores: every form the function gives
// is what a read of the column gives back; the forms it cannot be sure of it declines. And the
// columns a table fills by itself.
#include "platform/db/Statement.h"
#include "platform/db/StoredForm.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

const char* kSchema = R"(
CREATE DOMAIN YES_NO CHAR(1) DEFAULT 'N';
CREATE TABLE STORED (
  ID INTEGER NOT NULL PRIMARY KEY,
  C5 CHAR(5),
  V5 VARCHAR(5),
  I INTEGER,
  S SMALLINT,
  B BIGINT,
  N15_2 NUMERIC(15,2),
  N9_2 NUMERIC(9,2),
  D DATE,
  U5 VARCHAR(5) CHARACTER SET UTF8,
  F DOUBLE PRECISION,
  DEFAULTED VARCHAR(5) DEFAULT 'X',
  BY_DOMAIN YES_NO,
  COMPUTED_I COMPUTED BY (I * 2)
);
)";

}  // namespace

TEST(DbStoredForm, GivesWhatTheColumnHoldsOrDeclines) {
    TestDatabase db({}, kSchema);
    struct Case {
        const char* column;
        Value value;
        bool certain;  // the function gives a form (and it must be the one read back)
    };
    const Case cases[] = {
        {"C5", QStringLiteral("ab"), true},        // filled with blanks to the length
        {"C5", QStringLiteral("abcde  "), true},   // blanks beyond the length dropped
        {"C5", 12, true},                          // a number as its digits
        {"C5", QStringLiteral("ação"), true},      // code page 1252
        {"V5", QStringLiteral("ab "), true},       // blanks within the length kept
        {"V5", QStringLiteral("abc     "), true},  // blanks beyond it dropped
        {"V5", QStringLiteral("€ç"), true},
        {"V5", -7, true},
        {"V5", QStringLiteral("Āb"), false},  // no such character in code page 1252
        {"V5", Decimal(150, 2), false},       // a number's text is the engine's
        {"V5", QDate(2015, 3, 1), false},
        {"I", QStringLiteral("07"), true},
        {"I", QStringLiteral(" +42 "), true},
        {"I", QStringLiteral("-3"), true},
        {"I", 2147483647, true},
        {"I", std::int64_t(5), true},
        {"I", Decimal(9, 0), true},
        {"I", QStringLiteral("7.5"), false},  // the engine rounds it
        {"I", Decimal(75, 1), false},
        {"I", QStringLiteral("1e3"), false},
        {"S", -32768, true},
        {"B", 9007199254740993LL, true},
        {"N15_2", Decimal(123456, 2), true},
        {"N15_2", Decimal(5, 0), true},  // more places added
        {"N15_2", 3, true},
        {"N15_2", Decimal(-1, 2), true},
        {"N15_2", Decimal(12345, 3), false},  // fewer places: the engine rounds
        {"N15_2", QStringLiteral("1.50"), false},
        {"N9_2", Decimal(-1, 2), true},
        {"N9_2", Decimal(2147483647, 2), true},
        {"D", QDate(2015, 12, 31), true},
        {"D", QStringLiteral("2015-12-31"), false},  // a text the engine parses
        {"U5", QStringLiteral("çã"), true},          // read in the connection's character set
        {"F", 1.5, false},
        {"C5", Value(), true},
        {"N15_2", Value(), true},
        {"D", Value(), true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        ++id;
        Transaction tx(db.connection());
        const Statement read(tx, QStringLiteral("SELECT %1 FROM STORED WHERE ID = ?").arg(c.column));
        const auto form = storedForm(read.columns().at(0), c.value);
        ASSERT_EQ(form.has_value(), c.certain);
        if (!form) continue;
        exec(tx, QStringLiteral("INSERT INTO STORED (ID, %1) VALUES (?, ?)").arg(c.column), {id, c.value});
        const Value back = query(tx, read.sql(), {id}).at(0).value(0);
        EXPECT_EQ(back.kind(), form->kind());
        EXPECT_EQ(back.toString(), form->toString());
        tx.commit();
    }
}

TEST(DbStoredForm, ColumnsTheTableFillsByItself) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    QStringList columns = columnsFilledByTheTable(tx, QStringLiteral("STORED"));
    columns.sort();
    EXPECT_EQ(columns, (QStringList{"BY_DOMAIN", "COMPUTED_I", "DEFAULTED"}));
    EXPECT_TRUE(columnsFilledByTheTable(tx, QStringLiteral("RDB$DATABASE")).isEmpty());
}
