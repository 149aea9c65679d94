#pragma once
// Fresh embedded Firebird databases for tests.
//
//   zovran::test::TestDatabase db({zovran::test::fixturePath("schema.sql")});
//   db::Transaction tx(db.connection());
//
// Each TestDatabase creates its own file in a private temporary folder, runs the schema files
// (and/or SQL text) through executeScript, and keeps a connection open. The folder is removed
// when the object goes. A database that cannot be created or a script that fails THROWS, so the
// test fails; nothing is ever skipped.
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zovran::test {

// Absolute path of a file under tests/fixtures.
QString fixturePath(const QString& relative);
// The suite's schema (tests/fixtures/schema.sql); throws when the file is missing.
QString schemaPath();
// Reads a text file as UTF-8; throws when it cannot be read.
QString readTextFile(const QString& path);

class TestDatabase {
public:
    struct Options {
        QString fileName = "test.fdb";
        int pageSize = 8192;
        QString charset = "WIN1252";
        bool forcedWrites = false;  // tests do not need the disk flushed
    };

    // An empty database.
    TestDatabase();
    // Runs the schema files in order, then sql (if any).
    explicit TestDatabase(const QStringList& schemaFiles, const QString& sql = {});
    TestDatabase(const QStringList& schemaFiles, const QString& sql, const Options& options);
    // Only SQL text.
    static std::unique_ptr<TestDatabase> fromSql(const QString& sql);
    // The suite's schema.sql plus optional SQL.
    static std::unique_ptr<TestDatabase> withSchema(const QString& sql = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Connection& connection() { return cn_; }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    // Parameters that open the same file again (a second connection of this process).
    db::ConnectParams params() const;
    std::unique_ptr<db::Connection> connectAgain() const;

    void runScript(const QString& sql);
    void runScriptFile(const QString& path);

    // Closes the connection (for tests that hand the file to something else) and opens it again.
    void disconnect();
    void reconnect();

private:
    void init(const QStringList& schemaFiles, const QString& sql, const Options& options);
    QTemporaryDir dir_;
    QString path_;
    QString charset_;
    db::Connection cn_;
};

}  // namespace zovran::test
