// Connections and transactions against real embedded databases.
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {
// One row to start with, so a count of 1 in the tests below means that nothing else was kept.
const char* kTable =
    "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20));"
    "INSERT INTO T VALUES (1, 'um');";
}

// The cases turn on what stands before the first colon. A single letter is a drive, so "C:\..." is
// local; a longer name is a host, so "localhost:x.fdb" is remote, and so is an address followed by
// a drive path. A name without a colon is a local file.
TEST(DbConnection, EmbeddedAndRemoteNamesAreToldApart) {
    struct Case {
        const char* name;
        bool remote;
    };
    const Case cases[] = {
        {"/var/db/TULK2015.FDB", false},
        {"TULK2015.FDB", false},
        {"./x.fdb", false},
        {"C:\\TULK\\TULK2015.FDB", false},
        {"c:/tulk/x.fdb", false},
        {"server:/db/TULK2015.FDB", true},
        {"server/3051:/db/x.fdb", true},
        {"10.0.0.5:C:\\TULK\\X.FDB", true},
        {"inet://host/db", true},
        {"localhost:x.fdb", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isRemoteDatabase(QString::fromLatin1(c.name)), c.remote) << c.name;
}

TEST(DbConnection, CreateOpenCloseAndForcedWrites) {
    TestDatabase db;  // created with forced writes off
    EXPECT_TRUE(db.connection().isConnected());
    EXPECT_TRUE(db.connection().isEmbedded());
    EXPECT_EQ(db.connection().databaseName(), db.path());
    EXPECT_FALSE(db.connection().forcedWrites());
    EXPECT_TRUE(QFileInfo::exists(db.path()));

    Connection fw;
    CreateParams cp;
    cp.database = db.folder() + "/fw.fdb";
    cp.forcedWrites = true;
    fw.create(cp);
    EXPECT_TRUE(fw.forcedWrites());
    // The database's default character set is WIN1252.
    EXPECT_EQ(scalar(fw, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), "WIN1252");
    // The parameters set neither a character set nor a page size, so both values come from the
    // defaults of create.
    EXPECT_EQ(scalar(fw, "SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 8192);
    fw.close();
    EXPECT_FALSE(fw.isConnected());
    fw.close();  // twice is harmless
    // The setting belongs to an open database: on a closed connection the question throws and does
    // not answer false.
    EXPECT_THROW(fw.forcedWrites(), DbError);

    // No user is given here, and the embedded engine attaches as SYSDBA. The remote name in the
    // next test is refused for the same omission.
    ConnectParams p;
    p.database = cp.database;
    fw.open(p);
    EXPECT_TRUE(fw.isConnected());
    EXPECT_EQ(scalar(fw, "SELECT TRIM(MON$USER) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                  .toString(),
              "SYSDBA");
}

TEST(DbConnection, OpenFailuresAreReported) {
    TestDatabase db;
    Connection cn;
    ConnectParams p;
    p.database = db.folder() + "/missing.fdb";
    // FAIL records the failure and returns from the test; it throws nothing, so the handler below
    // sees errors of open alone.
    try {
        cn.open(p);
        FAIL() << "opened a missing file";
    } catch (const EngineError& e) {
        EXPECT_NE(e.gdscode(), 0);
        EXPECT_TRUE(e.message().contains("missing.fdb")) << e.message().toStdString();
    }
    EXPECT_FALSE(cn.isConnected());
    // A server connection needs a user from the settings: nothing is built in.
    p.database = "some-server:/db/x.fdb";
    EXPECT_THROW(cn.open(p), DbError);
}

TEST(DbTransaction, DroppedWithoutCommitRollsBack) {
    // The first argument lists script files and the second is SQL text; either may be left out.
    TestDatabase db({}, kTable);
    {
        // The constructor already starts the transaction. Leaving the block destroys it without a
        // commit, and both the insert and the update have to be gone afterwards.
        Transaction tx(db.connection());
        EXPECT_TRUE(tx.isActive());
        exec(tx, "INSERT INTO T VALUES (2, 'dois')");
        exec(tx, "UPDATE T SET V = 'mudou' WHERE ID = 1");
    }
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM T").toInt(), 1);
    EXPECT_EQ(scalar(db.connection(), "SELECT V FROM T").toString(), "um");

    Transaction tx(db.connection());
    exec(tx, "INSERT INTO T VALUES (3, 'tres')");
    tx.commit();
    EXPECT_FALSE(tx.isActive());
    EXPECT_THROW(tx.commit(), DbError);
    // A finished transaction object can be started again, while a second commit without a start
    // throws.
    tx.start();
    exec(tx, "INSERT INTO T VALUES (4, 'quatro')");
    tx.rollback();
    // Row 2 went with the dropped transaction and row 4 with the rollback, which leaves 1 and 3.
    EXPECT_EQ(scalar(db.connection(), "SELECT LIST(ID) FROM (SELECT ID FROM T ORDER BY ID)").toString(), "1,3");
}

TEST(DbTransaction, ClosingTheConnectionRollsBackWhatIsOpen) {
    TestDatabase db({}, kTable);
    Transaction tx(db.connection());
    exec(tx, "INSERT INTO T VALUES (2, 'dois')");
    db.reconnect();  // closes with tx active: rolled back, not an error
    // The object outlives the connection it was started on and has to know that its transaction is
    // over.
    EXPECT_FALSE(tx.isActive());
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST(DbTransaction, IsolationAndReadOnly) {
    TestDatabase db({}, kTable);
    auto other = db.connectAgain();
    // The options are positional: isolation, wait, lock timeout, read-only. Both transactions
    // start before the other connection inserts, which is what lets their views differ afterwards.
    Transaction snap(db.connection(), {Isolation::Snapshot, true, 0, true});
    Transaction rc(db.connection(), {Isolation::ReadCommitted, true, 0, true});
    EXPECT_EQ(scalar(snap, "SELECT COUNT(*) FROM T").toInt(), 1);
    exec(*other, "INSERT INTO T VALUES (2, 'dois')");              // committed by another connection
    EXPECT_EQ(scalar(snap, "SELECT COUNT(*) FROM T").toInt(), 1);  // snapshot keeps its view
    EXPECT_EQ(scalar(rc, "SELECT COUNT(*) FROM T").toInt(), 2);    // read committed sees it
    try {
        exec(rc, "DELETE FROM T");
        FAIL() << "a read-only transaction wrote";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains("read-only")) << e.message().toStdString();
    }
}

TEST(DbTransaction, LockConflictBetweenTwoConnections) {
    TestDatabase db({}, kTable);
    auto other = db.connectAgain();
    Transaction holder(*other);
    // The update stays uncommitted, so the holder keeps row 1 locked through all the cases below.
    EXPECT_EQ(exec(holder, "UPDATE T SET V = 'dele' WHERE ID = 1"), 1);

    struct Case {
        const char* what;
        TransactionOptions options;
    };
    const Case cases[] = {
        {"no wait", {Isolation::ReadCommitted, false, 0, false}},
        {"wait with timeout", {Isolation::ReadCommitted, true, 1, false}},
        {"snapshot no wait", {Isolation::Snapshot, false, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A transaction per case, rolled back at the end of each pass, so that no case inherits
        // the state of another.
        Transaction tx(db.connection(), c.options);
        try {
            exec(tx, "UPDATE T SET V = 'meu' WHERE ID = 1");
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no conflict";
        } catch (const EngineError& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
            // The engine may report either code for a lock, so isLockConflict has to cover both.
            EXPECT_TRUE(e.hasCode(gds::kUpdateConflict) || e.hasCode(gds::kLockConflict));
        }
    }
    holder.commit();
    // The same no-wait update that failed above succeeds once the holder has committed, so the
    // lock was the cause.
    Transaction tx(db.connection(), {Isolation::ReadCommitted, false, 0, false});
    EXPECT_EQ(exec(tx, "UPDATE T SET V = 'meu' WHERE ID = 1"), 1);
    tx.commit();
    EXPECT_EQ(scalar(*other, "SELECT V FROM T").toString(), "meu");
}

TEST(DbTestDatabase, BuildsTheSuiteSchemaAndRemovesItsFolder) {
    // Declared outside the block because the path is needed after the database object is gone.
    QString folder;
    {
        auto db = TestDatabase::withSchema();
        folder = db->folder();
        EXPECT_TRUE(QFileInfo::exists(db->path()));
        EXPECT_GT(scalar(db->connection(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                      .toInt(),
                  0);
        // A second connection of the same process opens the same file.
        auto again = db->connectAgain();
        // The second connection is declared after the database and so is destroyed before it,
        // which closes its attachment before the folder is removed.
        EXPECT_TRUE(again->isConnected());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A bad script fails loudly instead of leaving a half-built database behind a skipped test.
    EXPECT_THROW(TestDatabase({}, "CREATE TABLE X (;"), std::exception);
    EXPECT_THROW(TestDatabase({zovran::test::fixturePath("no-such-schema.sql")}), std::exception);
}
