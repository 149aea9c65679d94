// Values written through bound parameters and read back: money exact at every storage width,
// text in WIN1252, nulls, dates, blobs.
#include "platform/db/Charset.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

// Sends values to the engine as bound parameters and checks what comes back, both as the client
// converts it and as the engine itself sees it in WHERE, EXTRACT or OCTET_LENGTH. Each test that
// needs the engine builds its own TestDatabase from this schema, so ids start again at 1 and
// COUNT(*) sees just that test's rows. Most tests write and read inside one transaction; where
// another transaction or connection has to see the rows, the test commits first. MONEY has exact
// numerics of several storage widths, TXT the remaining types.
const char* kSchema = R"(
CREATE TABLE MONEY (
  ID INTEGER NOT NULL PRIMARY KEY,
  N15_2 NUMERIC(15,2),
  N18_4 NUMERIC(18,4),
  N9_2 NUMERIC(9,2),
  N4_1 NUMERIC(4,1),
  D18_2 DECIMAL(18,2)
);
CREATE TABLE TXT (
  ID INTEGER NOT NULL PRIMARY KEY,
  C CHAR(10),
  V VARCHAR(200),
  B BLOB SUB_TYPE TEXT,
  BIN BLOB SUB_TYPE 0,
  D DATE,
  T TIME,
  TS TIMESTAMP,
  F DOUBLE PRECISION,
  BO BOOLEAN,
  BI BIGINT,
  SI SMALLINT
);
)";

}  // namespace

// Each case fills a single column of its own row, commits, and reads it back in a new transaction.
// The values sit at or near the edge of the storage rather than of the declared precision:
// NUMERIC(4,1) is kept in 16 bits, so 32767 with one place, 3276.7, still fits although it has
// five digits.
TEST(DbValues, NumericColumnsRoundTripExactAtEveryStorageWidth) {
    TestDatabase db({}, kSchema);
    struct Case {
        const char* column;
        // A Decimal is built from the unscaled integer and the number of decimal places:
        // Decimal(-1, 2) is -0.01, and Decimal(0, 2) prints as 0.00 because the scale is kept.
        Decimal value;
        const char* text;
    };
    const Case cases[] = {
        {"N15_2", Decimal(1234567890123456, 2), "12345678901234.56"},
        {"N15_2", Decimal(-1, 2), "-0.01"},
        {"N15_2", Decimal(0, 2), "0.00"},
        {"N18_4", Decimal(999999999999999999, 4), "99999999999999.9999"},
        {"N18_4", Decimal(-123456789012345678, 4), "-12345678901234.5678"},
        {"N9_2", Decimal(2147483647, 2), "21474836.47"},
        {"N9_2", Decimal(-1, 2), "-0.01"},
        {"N4_1", Decimal(32767, 1), "3276.7"},
        {"N4_1", Decimal(-32768, 1), "-3276.8"},
        {"D18_2", Decimal(-922337203685477580, 2), "-9223372036854775.80"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column + std::string(" ") + c.text);
        ++id;
        {
            // The inner block ends the writing transaction before the reading one starts, so the
            // check reads a committed row.
            Transaction tx(db.connection());
            EXPECT_EQ(exec(tx, QStringLiteral("INSERT INTO MONEY (ID, %1) VALUES (?, ?)").arg(c.column), {id, c.value}),
                      1);
            tx.commit();
        }
        Transaction tx(db.connection());
        // A column name cannot be a parameter, so it is put into the text with arg(); the value
        // and the id stay bound.
        const Row r = query(tx, QStringLiteral("SELECT %1 FROM MONEY WHERE ID = ?").arg(c.column), {id}).at(0);
        EXPECT_EQ(r.value(0).kind(), Value::Kind::Decimal);
        EXPECT_EQ(r[c.column].toDecimal(), c.value);
        EXPECT_EQ(r[c.column].toString(), QString::fromLatin1(c.text));
        // The value also survives as a WHERE parameter compared by the engine.
        EXPECT_EQ(
            scalar(tx, QStringLiteral("SELECT COUNT(*) FROM MONEY WHERE %1 = ?").arg(c.column), {c.value}).toInt(), 1);
    }
}

// The column's scale wins over the scale of the bound value: 10.005 becomes 10.01 in two places,
// the integer 7 becomes 7.0000 in four, and the text 12.5 becomes 12.50.
TEST(DbValues, DecimalBoundWithAnotherScaleIsConvertedByTheEngine) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    // 3 places into NUMERIC(15,2): the engine rounds; an integer and a text are accepted too.
    exec(tx, "INSERT INTO MONEY (ID, N15_2, N18_4, N9_2) VALUES (1, ?, ?, ?)",
         {Decimal(10005, 3), 7, QStringLiteral("12.5")});
    const Row r = query(tx, "SELECT N15_2, N18_4, N9_2 FROM MONEY").at(0);
    EXPECT_EQ(r["N15_2"].toString(), "10.01");
    EXPECT_EQ(r["N18_4"].toString(), "7.0000");
    EXPECT_EQ(r["N9_2"].toString(), "12.50");
}

// The same text goes through three connections: the fixture's own, one in UTF8 and one in NONE.
// Each writes a row that the fixture's connection then finds by equality, so the count growing
// from 1 to 2 to 3 shows that all of them stored the same characters.
TEST(DbValues, TextRoundTripsThroughWin1252) {
    TestDatabase db({}, kSchema);
    // Besides accented letters it has the euro sign, curly quotes, a dash and an ellipsis, which
    // code page 1252 has and Latin-1 lacks. Each is one UTF-16 unit and one byte in 1252, which is
    // why size() can be compared with OCTET_LENGTH.
    const QString accents = QString::fromUtf8("Ação São João çÇ áéíóú ÂÊÔ ãõ ü º ª € “x” – …");
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO TXT (ID, C, V, B) VALUES (1, ?, ?, ?)",
         {QString::fromUtf8("Índio"), accents, accents + QString::fromUtf8(" blob")});
    // The bytes stored are code page 1252: OCTET_LENGTH counts one byte per character.
    EXPECT_EQ(scalar(tx, "SELECT OCTET_LENGTH(V) FROM TXT WHERE ID = 1").toInt(), accents.size());
    const Row r = query(tx, "SELECT C, V, B FROM TXT").at(0);
    EXPECT_EQ(r["C"].toString(), QString::fromUtf8("Índio     "));  // CHAR keeps the engine's padding
    EXPECT_EQ(r["C"].toTrimmed(), QString::fromUtf8("Índio"));
    EXPECT_EQ(r["V"].toString(), accents);
    EXPECT_EQ(r["B"].toString(), accents + QString::fromUtf8(" blob"));
    // A search by an accented parameter finds the row (compared in the column's character set).
    EXPECT_EQ(scalar(tx, "SELECT ID FROM TXT WHERE V = ?", {accents}).toInt(), 1);
    // The connections opened below run in transactions of their own and would not see row 1
    // without this commit.
    tx.commit();

    // A connection in another character set gets the same text, transliterated by the engine.
    ConnectParams p = db.params();
    p.charset = "UTF8";
    Connection utf8;
    utf8.open(p);
    EXPECT_EQ(utf8.charset(), Charset::Utf8);
    EXPECT_EQ(scalar(utf8, "SELECT V FROM TXT WHERE ID = 1").toString(), accents);
    EXPECT_EQ(scalar(utf8, "SELECT C FROM TXT WHERE ID = ?", {1}).toTrimmed(), QString::fromUtf8("Índio"));
    exec(utf8, "INSERT INTO TXT (ID, V) VALUES (2, ?)", {accents});
    // Row 2 was written through the connection without an explicit Transaction; it has to be
    // committed by now for this other connection to count it.
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM TXT WHERE V = ?", {accents}).toInt(), 2);

    // A connection without a character set (the server default, NONE) gets the stored bytes: code page 1252.
    p.charset = "NONE";
    // With NONE the engine does not transliterate, so the client has to use 1252 in both
    // directions by itself.
    Connection none;
    none.open(p);
    EXPECT_EQ(scalar(none, "SELECT V FROM TXT WHERE ID = 1").toString(), accents);
    exec(none, "INSERT INTO TXT (ID, V) VALUES (3, ?)", {accents});
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM TXT WHERE V = ?", {accents}).toInt(), 3);
}

// The first part calls encodeText and decodeText without a database; the last part checks that a
// bound parameter gets the same substitution, so an insert with an unknown character succeeds with
// a '?' in its place instead of failing.
TEST(DbValues, CharactersOutsideCodePage1252BecomeQuestionMarks) {
    struct Case {
        QString in;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QString::fromUtf8("ação"), QByteArray("a\xE7\xE3o")},
        {QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
         QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B"
                    "\x9C\x9E\x9F")},
        {QString::fromUtf8("Ωλ"), QByteArray("??")},
        {QString::fromUtf8("a😀b"), QByteArray("a?b")},  // one '?' for a pair of surrogates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(encodeText(c.in, Charset::Win1252), c.bytes);
        if (!c.bytes.contains('?'))
            EXPECT_EQ(decodeText(c.bytes.constData(), int(c.bytes.size()), Charset::Win1252), c.in);
    }
    // Every byte decodes to something that encodes back to the same byte.
    QByteArray all;
    // Runs over 1 to 255, leaving out the zero byte. It includes the few bytes to which 1252
    // assigns no character; they too must decode to something distinct, or the way back would give
    // another byte.
    for (int b = 1; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(encodeText(decodeText(all.constData(), int(all.size()), Charset::Win1252), Charset::Win1252), all);

    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO TXT (ID, V) VALUES (1, ?)", {QString::fromUtf8("Ω ação")});
    EXPECT_EQ(scalar(tx, "SELECT V FROM TXT").toString(), QString::fromUtf8("? ação"));
}

// Binds a null to every column type, then checks both isNull() and what the typed getters return
// for it: empty text, zero for numbers, and an invalid date or timestamp. Callers that must tell a
// null from a real zero have to ask isNull().
TEST(DbValues, NullsOfEveryTypeReadAsNullAndAsEmptyDefaults) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO TXT (ID, C, V, B, BIN, D, T, TS, F, BO, BI, SI) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
    exec(tx, "INSERT INTO MONEY (ID, N15_2) VALUES (1, ?)", {Value()});
    // Both rows have ID 1, so the join gives one row holding the TXT columns and the money column
    // together.
    const Row r = query(tx, "SELECT T.*, M.N15_2 FROM TXT T JOIN MONEY M ON M.ID = T.ID").at(0);
    for (const char* c : {"C", "V", "B", "BIN", "D", "T", "TS", "F", "BO", "BI", "SI", "N15_2"}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(r[c].isNull());
        EXPECT_EQ(r[c].toString(), QString());
    }
    EXPECT_EQ(r["N15_2"].toDecimal(), Decimal());
    EXPECT_EQ(r["BI"].toInt64(), 0);
    EXPECT_FALSE(r["D"].toDate().isValid());
    EXPECT_FALSE(r["TS"].toDateTime().isValid());
    EXPECT_EQ(r["F"].toDouble(), 0.0);
    // IS NULL through a bound null.
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM TXT WHERE V IS NOT DISTINCT FROM ?", {Value()}).toInt(), 1);
}

TEST(DbValues, DatesTimesAndTimestampsRoundTrip) {
    TestDatabase db({}, kSchema);
    struct Case {
        QDate d;
        QTime t;
    };
    // The cases cover a leap day, both ends of the clock, single milliseconds, and a date before
    // the engine's day zero, which needs a negative day number.
    const Case cases[] = {
        {QDate(2024, 2, 29), QTime(23, 59, 59, 999)}, {QDate(1858, 11, 17), QTime(0, 0)},  // the engine's day zero
        {QDate(1800, 1, 1), QTime(12, 0, 0, 1)},      {QDate(2015, 12, 31), QTime(7, 5, 3)},
        {QDate(9999, 12, 31), QTime(1, 2, 3, 400)},
    };
    Transaction tx(db.connection());
    int id = 0;
    for (const Case& c : cases) {
        exec(tx, "INSERT INTO TXT (ID, D, T, TS) VALUES (?, ?, ?, ?)", {++id, c.d, c.t, QDateTime(c.d, c.t)});
    }
    // Restarts the count so that each case is read from the row it was written to.
    id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d.toString(Qt::ISODate).toStdString());
        const Row r = query(tx, "SELECT D, T, TS, EXTRACT(DAY FROM D) AS DIA FROM TXT WHERE ID = ?", {++id}).at(0);
        EXPECT_EQ(r["D"].toDate(), c.d);
        EXPECT_EQ(r["T"].toTime(), c.t);
        EXPECT_EQ(r["TS"].toDateTime(), QDateTime(c.d, c.t));
        // Writing and reading with the same wrong offset would cancel out in the checks above; the
        // day extracted by the engine would not agree.
        EXPECT_EQ(r["DIA"].toInt(), c.d.day());  // the engine sees the same day
    }
    // A date compared by the engine through a parameter.
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM TXT WHERE D <= ?", {QDate(2015, 12, 31)}).toInt(), 3);
    EXPECT_EQ(scalar(tx, "SELECT CAST('2015-01-31' AS DATE) FROM RDB$DATABASE").toString(), "2015-01-31");
}

// An invalid date must raise a DbError that names the parameter, counted from 1, rather than reach
// the engine as some day or as a null.
TEST(DbValues, AnInvalidDateOrTimestampIsRefusedNotBoundAsSomeDay) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    struct Case {
        const char* sql;
        Value valor;
        const char* mensagem;
    };
    const Case cases[] = {
        {"INSERT INTO TXT (ID, D) VALUES (1, ?)", QDate(), "O parâmetro 1 é uma data inválida."},
        {"INSERT INTO TXT (ID, TS) VALUES (1, ?)", QDateTime(), "O parâmetro 1 é uma data e hora inválida."},
        {"INSERT INTO TXT (ID, TS) VALUES (1, ?)", QDateTime(QDate(), QTime(10, 0)),
         "O parâmetro 1 é uma data e hora inválida."},
        {"SELECT COUNT(*) FROM TXT WHERE ID = ? AND D <= ?", QDate(2015, 2, 30), "O parâmetro 2 é uma data inválida."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // The SELECT has the id as its first parameter, so the bad date is the second and the
            // message must say 2.
            if (QString(c.sql).startsWith("SELECT"))
                query(tx, c.sql, {1, c.valor});
            else
                exec(tx, c.sql, {c.valor});
            // Reached only if no exception was thrown, which means the invalid value was accepted.
            ADD_FAILURE() << "bound";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
    // None of the refused inserts left a row, so ID 1 is still free for the insert that follows.
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM TXT").toInt(), 0);
    // A missing date is a null.
    exec(tx, "INSERT INTO TXT (ID, D) VALUES (1, ?)", {Value(nullptr)});
    EXPECT_TRUE(query(tx, "SELECT D FROM TXT WHERE ID = 1").at(0)["D"].isNull());
}

// Both blobs are well beyond 65535 bytes, the most a single blob segment can hold, so they have to
// be written and read in several pieces.
TEST(DbValues, BlobsTextAndBinaryLargeAndEmpty) {
    TestDatabase db({}, kSchema);
    QString bigText;
    for (int i = 0; i < 20000; ++i) bigText += QString::fromUtf8("linha %1 ação;\r\n").arg(i);
    QByteArray bin;
    // As 7 and 256 have no common factor, the sequence goes through all 256 byte values, zero
    // included, before it repeats.
    for (int i = 0; i < 200000; ++i) bin.append(char(i * 7 % 256));
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO TXT (ID, B, BIN) VALUES (1, ?, ?)", {bigText, bin});
    exec(tx, "INSERT INTO TXT (ID, B, BIN) VALUES (2, ?, ?)", {QString(""), QByteArray()});
    const auto rows = query(tx, "SELECT ID, B, BIN FROM TXT ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["B"].toString(), bigText);
    EXPECT_EQ(rows[0]["BIN"].toBlob(), bin);
    EXPECT_EQ(rows[0]["BIN"].value().kind(), Value::Kind::Blob);
    EXPECT_EQ(rows[1]["B"].toString(), QString());
    EXPECT_EQ(rows[1]["BIN"].toBlob(), QByteArray());
    // A text blob is searchable by the engine as text.
    EXPECT_EQ(
        scalar(tx, "SELECT COUNT(*) FROM TXT WHERE B CONTAINING ?", {QString::fromUtf8("linha 19999 ação")}).toInt(),
        1);
}

// If the text were pasted into the statement, its quote would close the literal and the rest would
// be read as SQL. Row 1 is there to be lost in that case; the final count of 2 shows that both
// rows remain.
TEST(DbValues, ParametersAreNeverPastedIntoTheSql) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    const QString nasty = QStringLiteral("O'Brien'); DELETE FROM TXT; --");
    exec(tx, "INSERT INTO TXT (ID, V) VALUES (1, 'keep')");
    exec(tx, "INSERT INTO TXT (ID, V) VALUES (2, ?)", {nasty});
    EXPECT_EQ(scalar(tx, "SELECT V FROM TXT WHERE ID = 2").toString(), nasty);
    EXPECT_EQ(
        scalar(tx, "SELECT COUNT(*) FROM TXT WHERE V = ?", {QStringLiteral("O'Brien'); DELETE FROM TXT; --")}).toInt(),
        1);
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM TXT").toInt(), 2);
}

TEST(DbValues, OtherScalarTypes) {
    TestDatabase db({}, kSchema);
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO TXT (ID, F, BO, BI, SI) VALUES (1, ?, ?, ?, ?)",
         {0.1, true, std::int64_t(9007199254740993LL), -32768});
    const Row r = query(tx, "SELECT F, BO, BI, SI FROM TXT").at(0);
    EXPECT_DOUBLE_EQ(r["F"].toDouble(), 0.1);
    EXPECT_TRUE(r["BO"].toBool());
    EXPECT_EQ(r["BI"].toInt64(), 9007199254740993LL);
    EXPECT_EQ(r["SI"].toInt(), -32768);
    // A SMALLINT has no kind of its own and comes back as Int32.
    EXPECT_EQ(r["SI"].value().kind(), Value::Kind::Int32);
    EXPECT_EQ(r["BI"].toDecimal(), Decimal::fromInt(9007199254740993LL));
}
