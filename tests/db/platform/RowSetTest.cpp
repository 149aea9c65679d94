// RowSet: rows in memory, the change log and its apply, key lookups and the dataset texts.
#include "platform/db/Errors.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

// Several tests rely on how ITEM is filled: ANO is 2014 plus SEQ modulo 3, CONTA is "1." plus SEQ
// modulo 7, VALOR is half of SEQ. SEQ 4 is therefore 2015, "1.4", 2.00, and each of the three
// years has 1000 rows. CONTA is CHAR(10), stored padded with blanks. SET TERM is needed because
// the block contains semicolons of its own.
const char* kSchema = R"(
CREATE TABLE TABEMPRESA (
  EMPRESA INTEGER NOT NULL,
  NOME VARCHAR(60) NOT NULL,
  CODZOVRAN INTEGER,
  SIGLA CHAR(5),
  ATIVO CHAR(1) DEFAULT 'S' NOT NULL,
  VALOR NUMERIC(9,2),
  PCT SMALLINT,
  CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA),
  CONSTRAINT CK_VALOR CHECK (VALOR IS NULL OR VALOR >= 0)
);
CREATE TABLE ITEM (
  ANO INTEGER NOT NULL,
  CONTA CHAR(10) NOT NULL,
  SEQ INTEGER NOT NULL,
  VALOR NUMERIC(15,2),
  CONSTRAINT PK_ITEM PRIMARY KEY (ANO, CONTA, SEQ)
);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (1, 'Prefeitura', 10);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (2, 'Câmara', 20);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (3, 'Autarquia de Água', 30);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (4, 'Fundo de Previdência', 40);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 3000) DO
  BEGIN
    INSERT INTO ITEM VALUES (2014 + MOD(:I, 3), '1.' || MOD(:I, 7), :I, :I * 0.5);
    I = I + 1;
  END
END^
SET TERM ; ^
)";

// Runs the function and gives the text of the error of type E. Another exception, or none, comes
// back as a marked text, so that the comparison fails with something readable. The handler for E
// stands first because one for std::exception above it would also take any E derived from it.
template <typename E, typename Fn>
QString messageOf(Fn&& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("<other error> ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

// The table as one line in key order, so a test can compare all rows at once. COALESCE is needed
// because a null makes the whole concatenation null, and LIST would leave that row out.
QString names(Connection& cn) {
    return scalar(cn,
                  "SELECT LIST(EMPRESA || '=' || NOME || '/' || COALESCE(CODZOVRAN, 'null'), ';') "
                  "FROM (SELECT * FROM TABEMPRESA ORDER BY EMPRESA)")
        .toString();
}

}  // namespace

// Positions count from 1. The values given to locate follow the order of keyFields, here ANO,
// CONTA, SEQ, and all of them have to match.
TEST(DbRowSet, NavigationAndLocateByTheTablesRealKey) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsItem");
    rs.open(db.connection(), "SELECT * FROM ITEM ORDER BY SEQ");
    EXPECT_EQ(rs.table(), "ITEM");
    EXPECT_EQ(rs.keyFields(), QStringList({"ANO", "CONTA", "SEQ"}));
    EXPECT_EQ(rs.recordCount(), 3000);
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());

    int visited = 0;
    // eof becomes true when next is called on the last row, not on reaching it, so the loop visits
    // the last row too.
    for (rs.first(); !rs.eof(); rs.next()) ++visited;
    EXPECT_EQ(visited, 3000);
    rs.last();
    EXPECT_EQ(rs["SEQ"].toInt(), 3000);
    rs.prior();
    EXPECT_EQ(rs.recNo(), 2999);

    struct Case {
        Params key;
        bool found;
        int seq;
    };
    // Decimal(200, 2) is 2.00 and matches the integer 2. In {2015, "1.1", 2} each part occurs
    // somewhere in the table but not together, since SEQ 2 lies in 2016 under "1.2", so it must
    // not be found.
    const Case cases[] = {
        {{2015, "1.1", 1}, true, 1},                                       // CHAR key given without its padding
        {{2015, "1.1       ", 1}, true, 1},                                // or with it
        {{std::int64_t(2016), QString("1.2"), Decimal(200, 2)}, true, 2},  // kinds converted to the key's
        {{QString("2014"), "1.3", QString("3")}, true, 3},
        {{2015, "1.1", 2}, false, 0},
        {{2030, "1.1", 1}, false, 0},
    };
    for (const Case& c : cases) {
        // Starting from the middle makes a failed look-up visible: the current row must still be
        // 1500.
        rs.setRecNo(1500);
        EXPECT_EQ(rs.locate(c.key), c.found);
        EXPECT_EQ(rs["SEQ"].toInt(), c.found ? c.seq : 1500);  // a failed locate does not move
    }
    // Part of a key is an error, not a search by prefix.
    EXPECT_THROW(rs.locate({2015}), DbError);
}

// Edits gather in a change log in memory, and apply turns them into statements. The log keeps the
// net effect per row, and an update names the changed columns alone.
TEST(DbRowSet, InsertEditDeleteApplySendsOnlyWhatChanged) {
    TestDatabase db({}, kSchema);
    auto other = db.connectAgain();
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");

    ASSERT_TRUE(rs.locate({2}));
    rs.edit();
    rs.setValue("CODZOVRAN", 21);
    EXPECT_TRUE(rs.post());
    rs.edit();
    rs.setValue("CODZOVRAN", 22);  // a second edit of the same row stays one update
    rs.post();
    ASSERT_TRUE(rs.locate({4}));
    rs.remove();
    rs.append();
    rs.setValue("EMPRESA", 5);
    rs.setValue("NOME", QString::fromUtf8("Consórcio"));
    rs.setValue("VALOR", QStringLiteral("12.5"));
    rs.post();
    rs.append();
    rs.setValue("EMPRESA", 6);
    rs.setValue("NOME", "Descartada");
    rs.post();
    rs.remove();  // an insert removed before apply never reaches the database
    // Left in the log are the update of 2, the delete of 4 and the insert of 5. The row count is 4
    // because one stored row went and one new row stayed.
    EXPECT_EQ(rs.changeCount(), 3);
    EXPECT_EQ(rs.recordCount(), 4);

    // Someone else changes another column of the edited row meanwhile: the update keeps it.
    exec(*other, "UPDATE TABEMPRESA SET NOME = 'Câmara Municipal' WHERE EMPRESA = 2");

    Transaction tx(db.connection());
    // apply returns the number of rows that failed. It does not commit: that is left to the
    // caller, who owns the transaction.
    EXPECT_EQ(rs.apply(tx), 0);
    tx.commit();
    EXPECT_EQ(rs.changeCount(), 0);
    // Row 2 shows both changes, the other connection's NOME and this set's 22. An update sending
    // the whole row would have written the old name back.
    EXPECT_EQ(names(db.connection()),
              QString::fromUtf8("1=Prefeitura/10;2=Câmara Municipal/22;3=Autarquia de Água/30;5=Consórcio/null"));
    // Columns not given on insert take the table's defaults.
    EXPECT_EQ(scalar(db.connection(), "SELECT ATIVO || '|' || VALOR FROM TABEMPRESA WHERE EMPRESA = 5").toString(),
              "S|12.50");
    // Applying again sends nothing.
    Transaction tx2(db.connection());
    EXPECT_EQ(rs.apply(tx2), 0);
}

// Five changes, four of which the database refuses for different reasons. It shows what the hook
// receives, what stays in the log, and how Skip and Cancel differ.
TEST(DbRowSet, ApplyCountsFailedRowsAndReportsEachWithItsText) {
    TestDatabase db({}, kSchema);
    auto other = db.connectAgain();
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");

    rs.locate({1});
    rs.edit();
    rs.setValue("CODZOVRAN", 11);  // fine
    rs.post();
    rs.locate({2});
    rs.edit();
    rs.setValue("CODZOVRAN", 99);  // the row is deleted by someone else
    rs.post();
    rs.locate({3});
    rs.edit();
    // Decimal(-100, 2) is -1.00, within the column's range, so the row set accepts it and the
    // refusal comes from the database.
    rs.setValue("VALOR", Decimal(-100, 2));  // breaks the table's CHECK constraint
    rs.post();
    rs.locate({4});
    rs.remove();  // deleted by someone else as well
    rs.append();
    rs.setValue("EMPRESA", 7);  // inserted by someone else meanwhile: engine key violation
    rs.setValue("NOME", "Nova");
    rs.post();
    // These run after the rows were loaded and edited, so the row set cannot know of them. Had row
    // 7 been there at open, post would have raised the row set's own "Key violation" instead of
    // leaving the error to apply.
    exec(*other, "DELETE FROM TABEMPRESA WHERE EMPRESA IN (2, 4)");
    exec(*other, "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'Outra')");

    QStringList seen;
    std::vector<ChangeKind> kinds;
    // Called for each refused change with the kind of statement that failed. Skip goes on with the
    // next change and keeps this one in the log.
    rs.onApplyError = [&](RowSet& set, const DbError& e, ChangeKind kind) {
        EXPECT_EQ(&set, &rs);
        // Engine messages can run over several lines; the first is enough to tell the cases apart.
        seen << e.message().section('\n', 0, 0);
        kinds.push_back(kind);
        return ApplyAction::Skip;
    };
    Transaction tx(db.connection());
    // One failed statement does not undo the others: the transaction stays usable, and the commit
    // that follows keeps the change of row 1.
    EXPECT_EQ(rs.apply(tx), 4);
    tx.commit();
    ASSERT_EQ(seen.size(), 4);
    // An update or delete that meets no row raises no error in SQL; apply has to notice this
    // itself and report it as a failure.
    EXPECT_EQ(seen[0], "Record/Key deleted");
    EXPECT_TRUE(seen[1].contains("CK_VALOR")) << seen[1].toStdString();
    EXPECT_EQ(seen[2], "Record/Key deleted");
    // The text must be the engine's and not the "Key violation" that post raises for duplicates in
    // memory.
    EXPECT_TRUE(seen[3].contains("PRIMARY or UNIQUE KEY") && !seen[3].contains("Key violation"))
        << seen[3].toStdString();
    // Failures arrive in the order in which the changes were made: rows 2, 3, 4 and 7.
    EXPECT_EQ(kinds, (std::vector<ChangeKind>{ChangeKind::Update, ChangeKind::Update, ChangeKind::Delete,
                                              ChangeKind::Insert}));
    // Skipped changes stay in the log; the good one went through.
    EXPECT_EQ(rs.changeCount(), 4);
    EXPECT_EQ(scalar(db.connection(), "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 1").toInt(), 11);

    // Cancel undoes each failed change in memory: the deleted row 4 comes back, 7 goes away.
    rs.onApplyError = [](RowSet&, const DbError&, ChangeKind) { return ApplyAction::Cancel; };
    Transaction tx2(db.connection());
    // The four changes kept by Skip are tried again and fail again. Cancelled rows still count as
    // failures in the result, but they leave the log.
    EXPECT_EQ(rs.apply(tx2), 4);
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_TRUE(rs.locate({4}));
    EXPECT_FALSE(rs.locate({7}));
    ASSERT_TRUE(rs.locate({2}));
    // The value is the one loaded at open. Cancel works from memory and does not read the
    // database, where row 2 no longer exists.
    EXPECT_EQ(rs["CODZOVRAN"].toInt(), 20);
}

TEST(DbRowSet, AbortAndMaxErrorsStopTheApply) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");
    for (int id : {1, 2, 3}) {
        rs.locate({id});
        rs.edit();
        // The values -1 and 1 with no decimals; the negative ones break the table's CHECK. The
        // failing rows come first, so an early stop also keeps row 3 from being sent.
        rs.setValue("VALOR", Decimal(id == 3 ? 1 : -1, 0));  // 1 and 2 fail, 3 is fine
        rs.post();
    }
    int calls = 0;
    rs.onApplyError = [&](RowSet&, const DbError&, ChangeKind) {
        ++calls;
        return ApplyAction::Abort;
    };
    Transaction tx(db.connection());
    // Abort ends the apply after the first failure, which is counted. Nothing went through, so all
    // three changes remain.
    EXPECT_EQ(rs.apply(tx), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rs.changeCount(), 3);
    rs.onApplyError = nullptr;      // without a hook: skip
    EXPECT_EQ(rs.apply(tx, 0), 1);  // maxErrors 0: stop at the first failure
    // Without a limit both bad rows fail and the apply still reaches row 3. The log then holds the
    // two failures, and the value is read in the same transaction because nothing has been
    // committed.
    EXPECT_EQ(rs.apply(tx), 2);
    EXPECT_EQ(rs.changeCount(), 2);
    EXPECT_EQ(scalar(tx, "SELECT VALOR FROM TABEMPRESA WHERE EMPRESA = 3").toString(), "1.00");
}

// A lock is reported with a text of the data set, while the engine's own code stays available for
// callers that need it.
TEST(DbRowSet, LockConflictDuringApplyIsRecordLockedByAnotherUser) {
    TestDatabase db({}, kSchema);
    auto other = db.connectAgain();
    Transaction holder(*other);
    exec(holder, "UPDATE TABEMPRESA SET NOME = 'em uso' WHERE EMPRESA = 1");

    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT * FROM TABEMPRESA");
    rs.locate({1});
    rs.edit();
    rs.setValue("CODZOVRAN", 5);
    rs.post();
    QString message;
    long engineCode = 0;
    rs.onApplyError = [&](RowSet&, const DbError& e, ChangeKind) {
        message = e.message();
        if (auto* d = dynamic_cast<const DatasetError*>(&e)) engineCode = d->engineCode();
        return ApplyAction::Skip;
    };
    // The transaction must not wait: the holder lives in this same thread and is released further
    // down, so a waiting update would block the test for good.
    Transaction tx(db.connection(), {Isolation::ReadCommitted, false, 0, false});
    EXPECT_EQ(rs.apply(tx), 1);
    EXPECT_EQ(message, "Record locked by another user");
    EXPECT_NE(engineCode, 0);
    holder.rollback();
    // Skip kept the change in the log, so the same apply on the same transaction succeeds once the
    // lock is gone.
    EXPECT_EQ(rs.apply(tx), 0);
    tx.commit();
    EXPECT_EQ(scalar(db.connection(), "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = 1").toInt(), 5);
}

// The texts are compared whole because callers see them as they are. The cases also fix when each
// rule is checked: ranges and kinds when a value is set, required fields and duplicate keys when
// the row is posted.
TEST(DbRowSet, DatasetSituationsRaiseTheirTexts) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsEntidade");
    RowSet empty("CdsVazio");
    empty.open(db.connection(), "SELECT * FROM TABEMPRESA WHERE EMPRESA < 0");
    // A case may leave the row set closed or in the middle of an edit, so those that need rows
    // start from a fresh open, which also puts row 1 in front.
    auto reopen = [&] {
        rs.close();
        rs.open(db.connection(), "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        QString text;
    };
    const std::vector<Case> cases = {
        {"closed read",
         [&] {
             rs.close();
             rs["NOME"];
         },
         "Cannot perform this operation on a closed dataset"},
        {"closed next",
         [&] {
             rs.close();
             rs.next();
         },
         "Cannot perform this operation on a closed dataset"},
        {"closed apply",
         [&] {
             rs.close();
             Transaction tx(db.connection());
             rs.apply(tx);
         },
         "Cannot perform this operation on a closed dataset"},
        {"edit empty", [&] { empty.edit(); }, "Cannot perform this operation on an empty dataset"},
        {"remove empty", [&] { empty.remove(); }, "Cannot perform this operation on an empty dataset"},
        {"set in browse",
         [&] {
             reopen();
             rs.setValue("NOME", "x");
         },
         "Dataset not in edit or insert mode"},
        {"post in browse",
         [&] {
             reopen();
             rs.post();
         },
         "Dataset not in edit or insert mode"},
        {"unknown field",
         [&] {
             reopen();
             rs["MEXER"];
         },
         "CdsEntidade: Field 'MEXER' not found"},
        {"unknown field set",
         [&] {
             reopen();
             rs.edit();
             rs.setValue("NADA", 1);
         },
         "CdsEntidade: Field 'NADA' not found"},
        {"required",
         [&] {
             reopen();
             rs.append();
             // NOME is left without a value; the post is refused in memory and no statement is
             // sent.
             rs.setValue("EMPRESA", 9);
             rs.post();
         },
         "Field 'NOME' must have a value"},
        {"required cleared",
         [&] {
             reopen();
             rs.edit();
             rs.setValue("NOME", Value());
             rs.post();
         },
         "Field 'NOME' must have a value"},
        {"duplicate key insert",
         [&] {
             reopen();
             rs.append();
             rs.setValue("EMPRESA", 2);
             rs.setValue("NOME", "x");
             rs.post();
         },
         "Key violation"},
        {"duplicate key edit",
         [&] {
             reopen();
             rs.edit();
             // The current row is 1, and 3 belongs to another loaded row. The clash is found among
             // the rows in memory, without asking the database.
             rs.setValue("EMPRESA", 3);
             rs.post();
         },
         "Key violation"},
        {"smallint range",
         [&] {
             reopen();
             rs.edit();
             rs.setValue("PCT", 40000);
         },
         "'40000' is not a valid value for field 'PCT'. The allowed range is -32768 to 32767"},
        {"numeric(9,2) range",
         [&] {
             reopen();
             rs.edit();
             // NUMERIC(9,2) is held as a 32-bit integer scaled by 100, so the limit is 2147483647
             // / 100 = 21474836.47 and not the nine digits of the declaration.
             rs.setValue("VALOR", Decimal(30000000, 0));
         },
         "'30000000' is not a valid value for field 'VALOR'. The allowed range is -21474836.48 to 21474836.47"},
        {"integer range",
         [&] {
             reopen();
             rs.edit();
             // The text is a valid number and is converted first; it is then refused for its size,
             // quoted as it was given.
             rs.setValue("CODZOVRAN", QString("3000000000"));
         },
         "'3000000000' is not a valid value for field 'CODZOVRAN'. The allowed range is -2147483648 to 2147483647"},
        {"wrong kind",
         [&] {
             reopen();
             rs.edit();
             rs.setValue("VALOR", QDate(2015, 1, 1));
         },
         "CdsEntidade: Field 'VALOR' is not of the expected type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An error of another type comes back from messageOf with a prefix, so both the type and
        // the text are checked.
        EXPECT_EQ(messageOf<DatasetError>(c.run), c.text);
    }
    reopen();
    rs.edit();
    // Text that is no number, set into a number field: the dataset names the field.
    EXPECT_EQ(messageOf<DatasetError>([&] { rs.setValue("VALOR", "abc"); }),
              "'abc' is not a valid floating point value for field 'VALOR'");
    EXPECT_EQ(messageOf<DatasetError>([&] { rs.setValue("CODZOVRAN", "12x"); }),
              "'12x' is not a valid integer value for field 'CODZOVRAN'");
    // A fraction set into an integer field is rounded; text read as a number is a conversion error.
    rs.setValue("CODZOVRAN", Decimal(25, 1));
    // The value set was 2.5, and the half goes up to 3.
    EXPECT_EQ(rs["CODZOVRAN"].toInt(), 3);
    rs.setValue("NOME", "abc");
    // Here a value is converted after it has been read from the row, so the message names no
    // field, unlike those raised by setValue.
    EXPECT_EQ(messageOf<ConvertError>([&] { rs["NOME"].toDecimal(); }), "'abc' is not a valid floating point value");
    rs.cancel();
    // Nothing of the failed attempts reached the log.
    EXPECT_EQ(rs.changeCount(), 0);
}

// The texts work as a format read by position: a change of wording, punctuation or blanks in these
// messages moves the cuts below.
TEST(DbRowSet, TextsSplitWhereTheErrorTranslatorCutsThem) {
    // The translator takes names out of these texts at fixed places; the texts must keep them there.
    {
        const QString m = DatasetError::fieldNotFound("QrCliente", "MEXER").message();
        const qsizetype f = m.indexOf("Field");
        // The two characters dropped are the colon and the blank after the data set's name.
        EXPECT_EQ(m.left(f).chopped(2), "QrCliente");  // before "Field" less two characters
        const qsizetype a = m.indexOf('\'', f);
        EXPECT_EQ(m.mid(a + 1, m.indexOf('\'', a + 1) - a - 1), "MEXER");  // between the apostrophes after it
        EXPECT_TRUE(m.toUpper().contains("NOT FOUND"));
    }
    {
        const QString m = DatasetError::mustHaveValue("NOME").message();
        const qsizetype p = m.indexOf("must have a value");
        // Offset 6 is the length of "Field " with its blank, so the cut starts at the apostrophe,
        // and the name keeps both apostrophes.
        EXPECT_EQ(m.mid(6, p - 1 - 6), "'NOME'");  // from the 7th character up to the blank before the phrase
    }
    {
        const QString m = DatasetError::outOfRange("40000", "PCT", "-32768", "32767").message();
        const qsizetype p = m.indexOf("is not a valid value for field");
        const qsizetype q = m.indexOf("The allowed range is");
        // This takes the first lower-case "to" of the whole text, so no word in front of the
        // range's own "to" may contain these letters.
        const qsizetype r = m.indexOf("to");
        EXPECT_EQ(m.left(p).trimmed(), "'40000'");
        // The phrase has 30 characters, then come a blank and an apostrophe, so the name begins at
        // p + 32. Before q stand an apostrophe, a full stop and a blank, which puts the name's
        // last letter at q - 4. For PCT this makes a length of 3.
        EXPECT_EQ(m.mid(p + 32, q - 4 - (p + 32) + 1).trimmed(), "PCT");  // 1-based p+32 .. q-4
        // 20 is the length of "The allowed range is".
        EXPECT_EQ(m.mid(q + 20, r - (q + 20)).trimmed(), "-32768");
        EXPECT_EQ(m.mid(r + 2).trimmed(), "32767");
    }
}

// Hooks run around post: beforePost can refuse the row, onPostError decides what a refused post
// does, and afterPost runs once the change is in the log. The tag lets the caller switch the
// immediate apply off for a batch.
TEST(DbRowSet, PostHooksAndTheTagPattern) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");

    // onPostError Abort: post gives false quietly and the row stays in insert.
    QString postError;
    rs.onPostError = [&](RowSet&, const DbError& e) {
        postError = e.message();
        return PostAction::Abort;
    };
    // Key 1 is already among the loaded rows, so this post fails in memory.
    rs.append();
    rs.setValue("EMPRESA", 1);
    rs.setValue("NOME", "dup");
    EXPECT_FALSE(rs.post());
    EXPECT_EQ(postError, "Key violation");
    EXPECT_EQ(rs.state(), RowSetState::Insert);
    // The refused row is still being inserted; cancel drops it, and the count is back at 4.
    rs.cancel();
    EXPECT_EQ(rs.recordCount(), 4);

    // beforePost may stop a post by throwing.
    rs.beforePost = [](RowSet& s) {
        if (s["NOME"].toString().isEmpty()) throw DatasetError("Field 'NOME' must have a value");
    };
    rs.locate({1});
    rs.edit();
    rs.setValue("NOME", "");
    // onPostError is still set with Abort, yet the error thrown by beforePost reaches the caller
    // and is not turned into a quiet false.
    EXPECT_THROW(rs.post(), DatasetError);
    rs.cancel();
    rs.beforePost = nullptr;

    // afterPost applies each post at once while the tag is 0; with tag 1 the caller applies once.
    int applied = 0;
    rs.afterPost = [&](RowSet& s) {
        // With another tag the hook does nothing and the change waits in the log.
        if (s.tag != 0) return;
        Transaction tx(db.connection());
        // Only an apply without failures is counted. The change just posted is already in the log
        // at this point, which is why it can be sent from here.
        applied += s.apply(tx) == 0 ? 1 : 0;
        tx.commit();
    };
    rs.locate({1});
    rs.edit();
    rs.setValue("CODZOVRAN", 100);
    rs.post();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(rs.changeCount(), 0);
    rs.tag = 1;
    for (int id : {2, 3}) {
        rs.locate({id});
        rs.edit();
        rs.setValue("CODZOVRAN", 100 + id);
        rs.post();
    }
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(rs.changeCount(), 2);
    rs.tag = 0;
    Transaction tx(db.connection());
    // One apply sends both waiting changes, so rows 2 and 3 share a transaction, whereas row 1 had
    // its own.
    EXPECT_EQ(rs.apply(tx), 0);
    tx.commit();
    EXPECT_EQ(names(db.connection()),
              QString::fromUtf8("1=Prefeitura/100;2=Câmara/102;3=Autarquia de Água/103;4=Fundo de Previdência/40"));
}

// A delete, an edit and an insert are undone together. Both the values and the order of the rows
// have to come back.
TEST(DbRowSet, CancelUpdatesRestoresEverything) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA");
    rs.locate({2});
    rs.remove();
    rs.locate({3});
    rs.edit();
    rs.setValue("NOME", "Outro");
    rs.post();
    // insert puts the new row before the current one, where append adds at the end, so undoing it
    // must also close a gap in the middle.
    rs.insert();
    rs.setValue("EMPRESA", 8);
    rs.setValue("NOME", "Nova");
    rs.post();
    EXPECT_EQ(rs.recordCount(), 4);
    rs.cancelUpdates();
    EXPECT_EQ(rs.changeCount(), 0);
    QStringList seen;
    for (rs.first(); !rs.eof(); rs.next()) seen << rs["EMPRESA"].toString() + "=" + rs["NOME"].toString();
    // Row 2 is back between 1 and 3, not at the end, and row 3 has its loaded name again.
    EXPECT_EQ(seen.join(";"), QString::fromUtf8("1=Prefeitura;2=Câmara;3=Autarquia de Água;4=Fundo de Previdência"));
}

TEST(DbRowSet, ComputedAndJoinedColumnsAreNotWritten) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsEntidade");
    rs.open(db.connection(), "SELECT E.EMPRESA, E.NOME, UPPER(E.NOME) AS NOME_MAIUSC FROM TABEMPRESA E ORDER BY 1");
    EXPECT_EQ(rs.table(), "TABEMPRESA");
    rs.locate({1});
    rs.edit();
    // The computed column takes a value in memory, but apply leaves it out; the table has no
    // column of that name, so sending it would make the update fail.
    rs.setValue("NOME_MAIUSC", "X");
    rs.setValue("NOME", "Prefeitura Municipal");
    rs.post();
    Transaction tx(db.connection());
    EXPECT_EQ(rs.apply(tx), 0);
    EXPECT_EQ(scalar(tx, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1").toString(), "Prefeitura Municipal");

    // Rows of two tables have no table to write to unless one is named.
    RowSet join("CdsJoin");
    join.open(tx, "SELECT E.EMPRESA, I.SEQ FROM TABEMPRESA E JOIN ITEM I ON I.SEQ = E.EMPRESA");
    EXPECT_EQ(join.table(), "");
    // Editing and posting work without a table, as they touch memory alone. The lack of one shows
    // at apply, which throws and does not count a failed row.
    join.edit();
    join.setValue("SEQ", 77);
    join.post();
    EXPECT_THROW(join.apply(tx), DbError);
}

TEST(DbRowSet, DataModuleHooksTableOverrideAndColumnRules) {
    TestDatabase db({}, kSchema);
    // A list that takes no new rows: the insert is cancelled as soon as it starts.
    RowSet ents("CdsEntidade");
    // The hook runs inside append, so by the time append returns the row set is browsing again and
    // neither the rows nor the log have changed.
    ents.afterInsert = [](RowSet& s) { s.cancel(); };
    std::vector<QString> events;
    ents.afterOpen = [&](RowSet& s) { events.push_back("open " + QString::number(s.recordCount())); };
    ents.beforeClose = [&](RowSet&) { events.push_back("before close"); };
    ents.afterClose = [&](RowSet&) { events.push_back("after close"); };
    ents.open(db.connection(), "SELECT * FROM TABEMPRESA");
    ents.append();
    EXPECT_EQ(ents.state(), RowSetState::Browse);
    EXPECT_EQ(ents.recordCount(), 4);
    EXPECT_EQ(ents.changeCount(), 0);
    ents.close();
    ents.close();  // closing a closed row set runs no hooks
    EXPECT_EQ(events, (std::vector<QString>{"open 4", "before close", "after close"}));

    // Rows of a join written to the table named; a column switched off is never sent.
    RowSet rs("CdsItens");
    // The table is named before open, because open is where its key fields are looked up. The name
    // may be in lower case; table() gives it in capitals.
    rs.setTable("item");
    rs.setWritable("VALOR", false);
    rs.open(db.connection(),
            "SELECT I.ANO, I.CONTA, I.SEQ, I.VALOR, E.NOME FROM ITEM I JOIN TABEMPRESA E ON E.EMPRESA = I.SEQ ORDER BY "
            "I.SEQ");
    EXPECT_EQ(rs.table(), "ITEM");
    EXPECT_EQ(rs.keyFields(), QStringList({"ANO", "CONTA", "SEQ"}));
    // The join keeps the items whose SEQ equals a company number, 1 to 4.
    ASSERT_EQ(rs.recordCount(), 4);
    rs.edit();
    // CONTA is part of the key. The update has to find the row by the old value, "1.1", while it
    // writes the new one.
    rs.setValue("CONTA", "9.9");
    rs.setValue("VALOR", Decimal(1, 0));
    rs.setValue("NOME", "not written");
    rs.post();
    Transaction tx(db.connection());
    EXPECT_EQ(rs.apply(tx), 0);
    // CONTA changed and is padded to its ten characters; VALOR is still the stored half of SEQ 1,
    // as the column was switched off.
    EXPECT_EQ(scalar(tx, "SELECT CONTA || '|' || VALOR FROM ITEM WHERE SEQ = 1").toString(), "9.9       |0.50");
    EXPECT_EQ(scalar(tx, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1").toString(), "Prefeitura");

    // A lookup index on a column that is not the key (a read-only list indexed by account).
    RowSet contas("QrBalcoRec");
    // Key fields given by hand take the place of the table's own, so locate expects two values
    // here instead of three.
    contas.setKeyFields({"CONTA", "SEQ"});
    // Opened on the same transaction, so that the uncommitted change of CONTA is visible to the
    // last look-up below.
    contas.open(tx, "SELECT CONTA, SEQ, VALOR FROM ITEM WHERE ANO = ?", {2015});
    EXPECT_EQ(contas.recordCount(), 1000);
    EXPECT_TRUE(contas.locate({"1.4", 4}));
    EXPECT_EQ(contas["VALOR"].toString(), "2.00");
    // SEQ 5 belongs to 2016 and to account "1.5", so this pair does not exist.
    EXPECT_FALSE(contas.locate({"1.4", 5}));
    EXPECT_TRUE(contas.locate({"9.9", 1}));  // the change made above in the same transaction
}

// Without a primary key an update or delete has to recognise its row by the values it was loaded
// with, and a null among them needs IS NULL, since a comparison with null is not true.
TEST(DbRowSet, TableWithoutKeyIsMatchedOnItsStoredColumns) {
    TestDatabase db({}, R"(
CREATE TABLE DESCRITOR (ENTIDADE_TULK INTEGER, MES INTEGER, EXERC INTEGER, TIPO VARCHAR(20), OBS BLOB SUB_TYPE TEXT);
INSERT INTO DESCRITOR VALUES (1, 1, 2015, 'CONTABIL', 'a');
INSERT INTO DESCRITOR VALUES (1, 2, 2015, 'CONTABIL', NULL);
INSERT INTO DESCRITOR VALUES (2, 1, 2015, NULL, NULL);
)");
    RowSet rs("CdsDescritor");
    rs.open(db.connection(), "SELECT * FROM DESCRITOR ORDER BY ENTIDADE_TULK, MES");
    EXPECT_TRUE(rs.keyFields().isEmpty());
    rs.first();
    rs.edit();
    rs.setValue("OBS", "b");
    // MES is one of the columns the row is recognised by, so the statement must search for the old
    // 1 and write 3.
    rs.setValue("MES", 3);
    rs.post();
    rs.last();
    rs.remove();  // matched with TIPO IS NULL
    rs.append();
    rs.setValue("ENTIDADE_TULK", 1);
    rs.setValue("MES", 4);
    rs.setValue("EXERC", 2015);
    rs.setValue("TIPO", "CORRENTE");
    rs.post();
    Transaction tx(db.connection());
    EXPECT_EQ(rs.apply(tx), 0);
    // In order of MES: row 2 untouched, row 1 moved to month 3 with its new text, and the appended
    // row. The row of entity 2 is gone.
    EXPECT_EQ(
        scalar(
            tx,
            "SELECT LIST(ENTIDADE_TULK || '/' || MES || '/' || COALESCE(TIPO, '-') || '/' || COALESCE(OBS, '-'), ' ') "
            "FROM (SELECT * FROM DESCRITOR ORDER BY MES)")
            .toString(),
        "1/2/CONTABIL/- 1/3/CONTABIL/b 1/4/CORRENTE/-");
    EXPECT_THROW(rs.locate({1}), DbError);  // no key to look up by
}

// After an insert or update the row is taken back as stored, so values set by a trigger, a
// generator or a default are known in memory without opening the query again.
TEST(DbRowSet, AppliedRowsComeBackAsTheDatabaseStoredThem) {
    TestDatabase db({}, R"(
CREATE TABLE LOG (SEQ INTEGER NOT NULL PRIMARY KEY, REF CHAR(2) NOT NULL, DATA DATE DEFAULT '2015-01-31', NOME VARCHAR(30));
CREATE GENERATOR GEN_LOG;
SET TERM ^ ;
CREATE TRIGGER LOG_BI FOR LOG BEFORE INSERT OR UPDATE AS
BEGIN
  IF (NEW.SEQ IS NULL) THEN NEW.SEQ = GEN_ID(GEN_LOG, 1);
  NEW.NOME = UPPER(NEW.NOME);
END^
SET TERM ; ^
)");
    RowSet rs("CdsLogPcasp");
    // SEQ is NOT NULL, so without this the post would be refused for a missing value before the
    // trigger had a chance to fill it.
    rs.setRequired("SEQ", false);  // the trigger numbers new rows
    // No row has this key; the query serves to bring the columns for the new rows.
    rs.open(db.connection(), "SELECT * FROM LOG WHERE SEQ = -1");
    // Both rows wait in memory with an empty SEQ, and this must not count as a duplicate key
    // between them.
    for (const char* nome : {"primeiro", "segundo"}) {
        rs.append();
        rs.setValue("REF", "01");
        rs.setValue("NOME", nome);
        rs.post();
    }
    Transaction tx(db.connection());
    EXPECT_EQ(rs.apply(tx), 0);
    // The generated keys, the default and the trigger's change are in memory now ...
    ASSERT_TRUE(rs.locate({2}));
    EXPECT_EQ(rs["NOME"].toString(), "SEGUNDO");
    EXPECT_EQ(rs["DATA"].toDate(), QDate(2015, 1, 31));
    // ... so the new row can be edited and deleted by its key afterwards.
    rs.edit();
    // Lower case on purpose: the trigger also fires on updates, so the capitals read after the
    // second apply show that updated rows are taken back as well.
    rs.setValue("NOME", "alterado");
    rs.post();
    ASSERT_TRUE(rs.locate({1}));
    rs.remove();
    EXPECT_EQ(rs.apply(tx), 0);
    // Removing row 1 leaves row 2 as the current and sole row, so this reads the one just updated.
    EXPECT_EQ(rs["NOME"].toString(), "ALTERADO");
    EXPECT_EQ(scalar(tx, "SELECT LIST(SEQ || '=' || NOME) FROM LOG").toString(), "2=ALTERADO");
}

// Thousands of deletes and an insert in the middle shift the positions, and locate, recNo and the
// log have to agree after each step, through an apply and an undo.
TEST(DbRowSet, BulkChangesKeepPositionsKeysAndTheLogStraight) {
    TestDatabase db({}, kSchema);
    RowSet rs("CdsItem");
    rs.open(db.connection(), "SELECT * FROM ITEM ORDER BY SEQ");
    // Delete every other row walking forward, insert rows in the middle.
    rs.first();
    // next is called for kept rows alone. After remove the following row is already current, and a
    // step there would pass over it unseen.
    while (!rs.eof()) {
        if (rs["SEQ"].toInt() % 2 == 0) {
            rs.remove();  // the next row becomes current
        } else {
            rs.next();
        }
    }
    EXPECT_EQ(rs.recordCount(), 1500);
    rs.setRecNo(10);
    rs.insert();
    rs.setValue("ANO", 2020);
    rs.setValue("CONTA", "2.1");
    rs.setValue("SEQ", 99999);
    rs.post();
    // The new row takes position 10, and the row that stood there, SEQ 19, moves to 11.
    EXPECT_EQ(rs.recNo(), 10);
    ASSERT_TRUE(rs.locate({2015, "1.1", 1}));
    EXPECT_EQ(rs.recNo(), 1);
    ASSERT_TRUE(rs.locate({2020, "2.1", 99999}));
    EXPECT_EQ(rs.recNo(), 10);
    ASSERT_TRUE(rs.locate({2015, "1.6", 13}));  // SEQ 13: the 7th odd row, before the inserted one
    // An odd SEQ stands at (SEQ + 1) / 2, so 13 is at 7, above the insert and not moved by it.
    EXPECT_EQ(rs.recNo(), 7);
    ASSERT_TRUE(rs.locate({2015, "1.5", 19}));  // SEQ 19: the 10th odd row, moved down by it
    // For 19 the same sum gives 10, plus one for the row inserted above it.
    EXPECT_EQ(rs.recNo(), 11);
    EXPECT_FALSE(rs.locate({2015, "1.2", 2}));
    // 1500 deletes and one insert.
    EXPECT_EQ(rs.changeCount(), 1501);

    Transaction tx(db.connection());
    EXPECT_EQ(rs.apply(tx), 0);
    EXPECT_EQ(rs.changeCount(), 0);
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM ITEM").toInt(), 1501);
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM ITEM WHERE MOD(SEQ, 2) = 0").toInt(), 0);

    // Empty it from the front, then undo everything, then empty it for good.
    while (!rs.isEmpty()) rs.remove();
    // The row inserted earlier was applied and now counts as a stored one. Removing it is a change
    // to send, unlike the removal of an insert not yet applied, so all 1501 rows are in the log.
    EXPECT_EQ(rs.changeCount(), 1501);
    rs.cancelUpdates();
    EXPECT_EQ(rs.recordCount(), 1501);
    ASSERT_TRUE(rs.locate({2020, "2.1", 99999}));
    // The undo gives each row its old place, so the inserted one is at 10 again and can be found
    // by its key.
    EXPECT_EQ(rs.recNo(), 10);
    while (!rs.isEmpty()) rs.remove();
    EXPECT_EQ(rs.apply(tx), 0);
    EXPECT_EQ(scalar(tx, "SELECT COUNT(*) FROM ITEM").toInt(), 0);
}
