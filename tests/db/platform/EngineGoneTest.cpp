// The engine going away under an open cursor or blob: the next fetch or segment read raises the
// engine's error; the row or segment read before stays the last one. Two ways it goes away:
//  - the engine is shut down in this process (what the client library does on SIGTERM): the
//    dispatcher then answers 0 with the error only in the status; a shut-down engine cannot be
//    started again, so each of these cases runs in a child process of its own;
//  - another attachment kills ours through MON$ATTACHMENTS (a lost connection).
#include "platform/db/Blob.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "support/TestDatabase.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace zovran;
using namespace zovran::db;
using zovran::test::TestDatabase;

namespace {

enum class Way { EngineShutdown, ConnectionKilled };

// A table of 50 rows.
const char* kRows =
    "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
    "INSERT INTO T VALUES (:I); I = I + 1; END END^\n"
    "SET TERM ; ^\n";

void goAway(Way way, TestDatabase& db) {
    if (way == Way::EngineShutdown) {
        ASSERT_EQ(fb_shutdown(0, fb_shutrsn_signal), 0);
    } else {
        auto other = db.connectAgain();
        exec(*other, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    }
}

// Fetches a row, takes the engine away, fetches again. Returns what the second fetch did.
QString fetchAcross(Way way) {
    TestDatabase db({}, kRows);
    Transaction tx(db.connection());
    Statement st(tx, "SELECT ID FROM T ORDER BY ID");
    st.open();
    if (!st.fetch() || st.row().value(0).toInt() != 1) return "first fetch failed";
    goAway(way, db);
    try {
        if (st.fetch()) return QStringLiteral("row %1 after the engine went away").arg(st.row().value(0).toInt());
        return "end of data after the engine went away";
    } catch (const EngineError& e) {
        return "engine error: " + e.message();
    }
}

// Reads a segment of a blob of several, takes the engine away, reads again.
QString readAcross(Way way) {
    TestDatabase db;
    Transaction tx(db.connection());
    const QByteArray data(200000, 'x');  // 7 segments of at most 32 KiB
    const ISC_QUAD id = detail::writeBlob(*db.connection().impl(), *tx.impl(), data);
    detail::BlobReader reader(*db.connection().impl(), *tx.impl(), id);
    QByteArray got;
    if (!reader.next(got) || got.isEmpty() || got.size() >= data.size()) return "first segment failed";
    const qsizetype first = got.size();
    goAway(way, db);
    try {
        if (reader.next(got)) return QStringLiteral("%1 more bytes after the engine went away").arg(got.size() - first);
        return "end of blob after the engine went away";
    } catch (const EngineError& e) {
        return "engine error: " + e.message();
    }
}

struct Case {
    const char* what;
    std::function<QString(Way)> run;
};
const Case kCases[] = {{"between two fetches", fetchAcross}, {"between two blob segments", readAcross}};

}  // namespace

TEST(DbEngineGoneDeathTest, EngineShutdownIsAnErrorNotARow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                const QString r = c.run(Way::EngineShutdown);
                std::fprintf(stderr, "%s\n", r.toUtf8().constData());
                std::_Exit(r.startsWith("engine error: ") ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "engine error: .*shutdown");
    }
}

TEST(DbEngineGone, KilledConnectionIsAnErrorNotARow) {
    for (const Case& c : kCases) {
        const QString r = c.run(Way::ConnectionKilled);
        EXPECT_TRUE(r.startsWith("engine error: ") && r.contains("shutdown")) << c.what << ": " << r.toStdString();
    }
}
