// Statements, scripts, cursors and the errors of reading rows.
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

// The exception type is named by the caller and the callable is deduced. An exception of another
// type is not caught and fails the test, while a call that throws nothing returns a marker text,
// so the comparison shows plainly that no error came.
template <typename E, typename Fn>
QString messageOf(Fn&& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

TEST(DbScript, SplitsOnTerminatorsOutsideQuotesAndComments) {
    const QString script = QString::fromUtf8(R"(
-- a comment with a ; in it
CREATE TABLE A (X VARCHAR(20) DEFAULT 'a;b', "Y;Z" INTEGER);
/* block ; comment */ INSERT INTO A (X) VALUES ('it''s; here');
SET TERM ^ ;
CREATE PROCEDURE P RETURNS (R INTEGER) AS
BEGIN
  R = 1; -- inside the body ; is no terminator
  SUSPEND;
END^
SET TERM ; ^
INSERT INTO A (X) VALUES ('--not a comment');
)");
    const QStringList parts = splitScript(script);
    // An assertion that stops the test, since the parts are indexed below. The four are the table,
    // the first insert, the procedure and the last insert; the SET TERM lines change the
    // terminator and are not returned as statements.
    ASSERT_EQ(parts.size(), 4) << parts.join("\n|\n").toStdString();
    EXPECT_TRUE(parts[0].startsWith("CREATE TABLE A"));
    EXPECT_TRUE(parts[0].contains("'a;b'") && parts[0].contains("\"Y;Z\""));
    // Full equality shows three things at once: the block comment before the statement is dropped,
    // the doubled quote stays as written, and the terminator is cut off.
    EXPECT_EQ(parts[1], "INSERT INTO A (X) VALUES ('it''s; here')");
    // While ^ is the terminator, the semicolons of the body belong to the statement, which
    // therefore runs through to END without the ^ itself.
    EXPECT_TRUE(parts[2].startsWith("CREATE PROCEDURE P") && parts[2].endsWith("END"));
    EXPECT_TRUE(parts[2].contains("SUSPEND;"));
    EXPECT_EQ(parts[3], "INSERT INTO A (X) VALUES ('--not a comment')");
}

TEST(DbScript, RunsDdlProceduresTriggersAndData) {
    // The settings, the CREATE DATABASE line and the COMMIT are there because scripts carry them;
    // the load has to get past them to reach the tables and the data.
    TestDatabase db({}, R"(
SET SQL DIALECT 3;
SET NAMES WIN1252;
CREATE DATABASE 'ignored.fdb' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;
SET AUTODDL ON;
CREATE TABLE CONTA (ID INTEGER NOT NULL, NOME VARCHAR(60), CONSTRAINT PK_CONTA PRIMARY KEY (ID));
CREATE GENERATOR GEN_CONTA;
SET TERM ^ ;
CREATE TRIGGER CONTA_BI FOR CONTA BEFORE INSERT AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CONTA, 1);
END^
CREATE PROCEDURE DOBRO (X NUMERIC(15,2)) RETURNS (Y NUMERIC(15,2)) AS
BEGIN
  Y = X * 2;
  SUSPEND;
END^
SET TERM ; ^
COMMIT;
INSERT INTO CONTA (NOME) VALUES ('Caixa');
INSERT INTO CONTA (NOME) VALUES ('Bancos; conta movimento');
)");
    Transaction tx(db.connection());
    const auto rows = query(tx, "SELECT ID, NOME FROM CONTA ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    // The inserts give NOME alone, so the trigger draws ID from the generator, and the second row
    // gets 2. That also needs the trigger body to have been kept whole when the script was split.
    EXPECT_EQ(rows[1]["ID"].toInt(), 2);
    EXPECT_EQ(rows[1]["NOME"].toString(), "Bancos; conta movimento");
    // Decimal takes the unscaled number and the scale: 12345 with scale 2 is 123.45, and doubled
    // it is 246.90.
    EXPECT_EQ(scalar(tx, "SELECT Y FROM DOBRO(?)", {Decimal(12345, 2)}).toDecimal(), Decimal(24690, 2));
}

TEST(DbScript, FailingStatementIsNamedAndItsWorkRolledBack) {
    TestDatabase db({}, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);");
    try {
        // The first insert is valid and the second names a table that does not exist. Statements
        // are counted from 1, so the message must speak of statement 2.
        executeScript(db.connection(), "INSERT INTO T VALUES (1);\nINSERT INTO NOPE VALUES (2);\n");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains("Script statement 2")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Table unknown\nNOPE")) << e.message().toStdString();
    }
    // The row of the successful first insert is gone as well: a failing script leaves none of its
    // data behind.
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST(DbStatement, EngineErrorsCarryTheFirstCodeAndTheEngineLines) {
    TestDatabase db({}, R"(
CREATE TABLE PAI (ID INTEGER NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY (ID));
CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER, CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID));
CREATE TABLE U (X INTEGER);
CREATE UNIQUE INDEX UNQ_U ON U (X);
INSERT INTO PAI VALUES (1);
INSERT INTO U VALUES (1);
)");
    struct Case {
        const char* sql;
        long code;
        const char* contains;
    };
    // The unknown column and the unknown table share one code, so the text is what tells them
    // apart. The other cases check that the message names the constraint, index or column at
    // fault.
    const Case cases[] = {
        {"INSERT INTO PAI VALUES (1)", gds::kUniqueKey, "\"PK_PAI\""},
        {"INSERT INTO FILHO VALUES (1, 99)", gds::kForeignKey, "\"FK_FILHO_PAI\""},
        {"INSERT INTO U VALUES (1)", gds::kNoDup, "unique index \"UNQ_U\""},
        {"SELECT NADA FROM PAI", 335544569, "Column unknown\nNADA"},
        {"SELECT * FROM SEM_TABELA", 335544569, "Table unknown\nSEM_TABELA"},
        {"INSERT INTO FILHO (ID) VALUES (NULL)", gds::kNotValid, "ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A transaction of its own for each case keeps a failed statement from affecting the next
        // one.
        Transaction tx(db.connection());
        try {
            exec(tx, c.sql);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.gdscode(), c.code);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.contains))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("\n-")) << "engine lines carry no isql dashes";
        }
    }
}

TEST(DbStatement, MissingColumnAndWrongTypeUseTheDatasetTexts) {
    TestDatabase db({},
                    "CREATE TABLE CADCLI (MEXER INTEGER, CGC VARCHAR(18), DT DATE, VALOR NUMERIC(15,2));"
                    "INSERT INTO CADCLI VALUES (2015, 'abc', '2015-01-01', 1.5);");
    Transaction tx(db.connection());
    // The third argument names the statement, and that name opens the dataset errors expected
    // below.
    Statement st(tx, "SELECT * FROM CADCLI", "QrCliente");
    st.open();
    ASSERT_TRUE(st.fetch());
    const Row& r = st.row();
    EXPECT_EQ(r["mexer"].toInt(), 2015);  // names are found without regard to case
    // The lookup by name throws by itself, before a conversion is asked for.
    EXPECT_EQ(messageOf<DatasetError>([&] { r["ANO"]; }), "QrCliente: Field 'ANO' not found");
    // A date read as a number, or a number read as a date, is a matter of the column's type and
    // raises DatasetError. Text is accepted as a source for conversion, so its failures depend on
    // the content and raise ConvertError instead.
    EXPECT_EQ(messageOf<DatasetError>([&] { r["DT"].toDecimal(); }),
              "QrCliente: Field 'DT' is not of the expected type");
    EXPECT_EQ(messageOf<DatasetError>([&] { r["VALOR"].toDate(); }),
              "QrCliente: Field 'VALOR' is not of the expected type");
    // Text that is not a number or a date is a conversion error, with the platform's wording.
    EXPECT_EQ(messageOf<ConvertError>([&] { r["CGC"].toDecimal(); }), "'abc' is not a valid floating point value");
    EXPECT_EQ(messageOf<ConvertError>([&] { r["CGC"].toDouble(); }), "'abc' is not a valid floating point value");
    EXPECT_EQ(messageOf<ConvertError>([&] { r["CGC"].toInt(); }), "'abc' is not a valid integer value");
    EXPECT_EQ(messageOf<ConvertError>([&] { r["CGC"].toDate(); }), "'abc' is not a valid date");
    // Plain queries name their rows "Query".
    const auto rows = query(tx, "SELECT MEXER FROM CADCLI");
    EXPECT_EQ(messageOf<DatasetError>([&] { rows.at(0)["X"]; }), "Query: Field 'X' not found");
}

TEST(DbStatement, TextConversionsOfFetchedValues) {
    TestDatabase db;
    Transaction tx(db.connection());
    // RDB$DATABASE holds exactly one row, which makes it the usual source for selecting constants
    // and makes at(0) valid.
    const Row r = query(tx,
                        "SELECT '  12.30 ' AS N, '2015-03-04' AS D, '2015-03-04 10:11:12' AS TS, '04/03/2015' AS BR, "
                        "CAST(1.005 AS NUMERIC(9,3)) AS SC FROM RDB$DATABASE")
                      .at(0);
    // Blanks around the number are ignored and the trailing zero counts towards the scale: '
    // 12.30 ' becomes 1230 with scale 2.
    EXPECT_EQ(r["N"].toDecimal(), Decimal(1230, 2));
    EXPECT_EQ(r["D"].toDate(), QDate(2015, 3, 4));
    // With slashes the day comes first: 04/03/2015 is 4 March, the same date as the ISO text
    // above.
    EXPECT_EQ(r["BR"].toDate(), QDate(2015, 3, 4));
    EXPECT_EQ(r["TS"].toDateTime(), QDateTime(QDate(2015, 3, 4), QTime(10, 11, 12)));
    EXPECT_EQ(r["SC"].toDecimal(), Decimal(1005, 3));
    EXPECT_EQ(r["SC"].toInt(), 1);
}

TEST(DbStatement, ReusedStatementRebindsAndCountsAffectedRows) {
    TestDatabase db({}, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(300), V NUMERIC(15,2));");
    Transaction tx(db.connection());
    Statement ins(tx, "INSERT INTO T (ID, NOME, V) VALUES (?, ?, ?)");
    EXPECT_EQ(ins.paramCount(), 3);
    // Row i holds i hundredths in V and a text of 5 * i characters, except that multiples of 5 get
    // a null NOME. That makes ten null rows, and a length of 245 for row 49.
    for (int i = 1; i <= 50; ++i) {
        // lengths and kinds change between executions (null, short and long text)
        ins.bindAll({i, i % 5 == 0 ? Value() : Value(QString(i * 5, QChar('x'))), Decimal(i, 2)});
        EXPECT_EQ(ins.execute(), 1);
    }
    // IDs 41 to 50 match, ten rows. The result is the number of rows affected, as it is for the
    // deletion that follows.
    EXPECT_EQ(exec(tx, "UPDATE T SET V = V * 2 WHERE ID > ?", {40}), 10);
    EXPECT_EQ(exec(tx, "DELETE FROM T WHERE NOME IS NULL"), 10);
    // In hundredths: 1 to 50 add up to 1275, and doubling 41 to 50 adds 455, giving 1730. The
    // deleted multiples of 5 held 180 up to 40, plus 90 and 100 for the doubled 45 and 50, so 1730
    // - 370 = 1360, or 13.60.
    EXPECT_EQ(scalar(tx, "SELECT SUM(V) FROM T").toDecimal().toString(), "13.60");
    EXPECT_EQ(scalar(tx, "SELECT CHAR_LENGTH(NOME) FROM T WHERE ID = 49").toInt(), 245);
    // A query without rows gives a null value, not an error.
    EXPECT_TRUE(scalar(tx, "SELECT ID FROM T WHERE ID = -1").isNull());
    // One value for three parameters is refused rather than leaving the others as they were.
    EXPECT_THROW(ins.bindAll({1}), DbError);
    // Parameters are numbered from 0, so 3 is already one past the last.
    EXPECT_THROW(ins.bind(3, 1), DbError);
}

TEST(DbStatement, RecordsTheSelectsOpenedWithTheirValuesWhileAsked) {
    TestDatabase db({}, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, D DATE);");
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO T VALUES (1, '2015-12-01')");  // before recording: not kept
    std::vector<OpenedSelect> lidas;
    // The recorder writes into the caller's vector, which must therefore outlive the recording;
    // passing nullptr below ends it before the vector goes out of scope.
    recordOpenedSelects(&lidas);
    Statement sel(tx, "SELECT ID FROM T WHERE ID = ? OR D = ?");
    sel.bindAll({1, QDate(2015, 12, 1)});
    sel.open();
    // The same statement is bound again. The first entry must still show 1 and the date
    // afterwards, so the values have to be kept as they were at opening.
    sel.bindAll({2, Value()});
    sel.execute();  // a SELECT run through execute() opens its cursor too
    exec(tx, "UPDATE T SET D = ? WHERE ID = ?", {QDate(2016, 1, 1), 1});  // no cursor: not kept
    recordOpenedSelects(nullptr);
    scalar(tx, "SELECT COUNT(*) FROM T");  // after recording: not kept
    ASSERT_EQ(lidas.size(), 2u);
    EXPECT_EQ(lidas[0].sql, "SELECT ID FROM T WHERE ID = ? OR D = ?");
    ASSERT_EQ(lidas[0].params.size(), 2u);
    EXPECT_EQ(lidas[0].params[0].toInt(), 1);
    EXPECT_EQ(lidas[0].params[1].toDate(), QDate(2015, 12, 1));
    EXPECT_EQ(lidas[1].params[0].toInt(), 2);
    EXPECT_TRUE(lidas[1].params[1].isNull());
}

TEST(DbStatement, ExecuteProcedureAndReturningGiveTheirRow) {
    TestDatabase db({}, R"(
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V NUMERIC(15,2));
SET TERM ^ ;
CREATE PROCEDURE SOMA (A NUMERIC(15,2), B NUMERIC(15,2)) RETURNS (S NUMERIC(15,2)) AS
BEGIN
  S = A + B;
END^
SET TERM ; ^
)");
    Transaction tx(db.connection());
    // SOMA has no SUSPEND and is run with EXECUTE PROCEDURE, yet its output must arrive as one
    // ordinary row. 0.10 plus -0.25 gives -0.15, which also checks the sign of a value between -1
    // and 0.
    const auto rows = query(tx, "EXECUTE PROCEDURE SOMA(?, ?)", {Decimal(10, 2), Decimal(-25, 2)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["S"].toString(), "-0.15");
    EXPECT_EQ(scalar(tx, "INSERT INTO T VALUES (?, ?) RETURNING V", {1, Decimal(5, 2)}).toString(), "0.05");
}

TEST(DbStatement, StreamingFetchVisitsManyRowsOnceWithExactSums) {
    TestDatabase db({}, R"(
CREATE TABLE DIARIO (ID INTEGER NOT NULL PRIMARY KEY, CONTA VARCHAR(18), VALOR NUMERIC(15,2));
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 200000) DO
  BEGIN
    INSERT INTO DIARIO VALUES (:I, '1.1.1.1.1.' || MOD(:I, 97), :I * 0.01 - 1000);
    I = I + 1;
  END
END^
SET TERM ; ^
)");
    // Under snapshot isolation the streamed rows and the later SUM see the same state of the
    // table.
    Transaction tx(db.connection(), {Isolation::Snapshot, true, 0, true});
    Decimal sum(0, 2);
    std::int64_t lastId = 0;
    bool ordered = true;
    const std::int64_t n = forEachRow(tx, "SELECT ID, CONTA, VALOR FROM DIARIO ORDER BY ID", {}, [&](const Row& r) {
        const std::int64_t id = r.value(0).toInt64();
        // Starting from 0, each ID must be one more than the last. Together with the count of
        // 200000 this rules out rows skipped, repeated or out of order.
        ordered = ordered && id == lastId + 1;
        lastId = id;
        sum += r.value(2).toDecimal();
    });
    EXPECT_EQ(n, 200000);
    EXPECT_TRUE(ordered);
    // sum of i*0.01 - 1000 for i = 1..200000 = 200000*200001/2*0.01 - 200000000
    EXPECT_EQ(sum, Decimal(200000LL * 200001 / 2 - 20000000000LL, 2));
    // The engine's own total must agree. In hundredths it is 20000100000 - 20000000000 = 100000,
    // or 1000.00.
    EXPECT_EQ(sum, scalar(tx, "SELECT SUM(VALOR) FROM DIARIO").toDecimal());

    // Stopping early closes the cursor; the statement can be opened again.
    int seen = 0;
    // The callback returns false on the tenth row, and that row is included in the count. The
    // callback above returns nothing and so runs to the end.
    EXPECT_EQ(forEachRow(tx, "SELECT ID FROM DIARIO", {}, [&](const Row&) { return ++seen < 10; }), 10);
    Statement st(tx, "SELECT ID FROM DIARIO WHERE ID <= ?");
    st.bind(0, 3);
    // The bound 3 is set once, before the loop, and must still apply at the second opening.
    for (int round = 0; round < 2; ++round) {
        st.open();
        int count = 0;
        while (st.fetch()) ++count;
        EXPECT_EQ(count, 3);
        // Fetching again after the end keeps returning false instead of raising an error.
        EXPECT_FALSE(st.fetch());
    }
}
