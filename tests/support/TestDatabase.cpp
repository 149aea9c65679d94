/*
 * Builds a throwaway database file and fills it by script. Each constructor goes through init(),
 * which fixes the path and charset, creates the file and then runs the scripts over that same
 * connection, cn_. params() rebuilds the connect settings from the stored path and charset, so
 * connectAgain() and reconnect() reach the same file. Failures surface as exceptions, not as
 * return codes.
 */
#include "support/TestDatabase.h"

#include "platform/db/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace zovran::test {

QString fixturePath(const QString& relative) {
    return QDir(QStringLiteral(ZOVRAN_SUPPORT_FIXTURES_DIR)).filePath(relative);
}

QString schemaPath() {
    const QString p = fixturePath(QStringLiteral("schema.sql"));
    if (!QFileInfo::exists(p)) throw std::runtime_error("missing test schema: " + p.toStdString());
    return p;
}

QString readTextFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

TestDatabase::TestDatabase() : dir_(QDir::temp().filePath(QStringLiteral("zovran-db-XXXXXX"))) {
    init({}, {}, Options{});
}

TestDatabase::TestDatabase(const QStringList& schemaFiles, const QString& sql)
    : dir_(QDir::temp().filePath(QStringLiteral("zovran-db-XXXXXX"))) {
    init(schemaFiles, sql, Options{});
}

TestDatabase::TestDatabase(const QStringList& schemaFiles, const QString& sql, const Options& options)
    : dir_(QDir::temp().filePath(QStringLiteral("zovran-db-XXXXXX"))) {
    init(schemaFiles, sql, options);
}

std::unique_ptr<TestDatabase> TestDatabase::fromSql(const QString& sql) {
    return std::make_unique<TestDatabase>(QStringList{}, sql);
}

std::unique_ptr<TestDatabase> TestDatabase::withSchema(const QString& sql) {
    return std::make_unique<TestDatabase>(QStringList{schemaPath()}, sql);
}

// When this throws, the destructor body does not run, but the members already built are destroyed,
// so the temporary folder still goes.
void TestDatabase::init(const QStringList& schemaFiles, const QString& sql, const Options& options) {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + dir_.errorString().toStdString());
    path_ = dir_.filePath(options.fileName);
    QDir().mkpath(QFileInfo(path_).absolutePath());  // a file name may name sub-folders
    charset_ = options.charset;
    db::CreateParams cp;
    cp.database = path_;
    cp.pageSize = options.pageSize;
    cp.defaultCharset = options.charset;
    cp.connectionCharset = options.charset;
    cp.forcedWrites = options.forcedWrites;
    cn_.create(cp);
    for (const QString& f : schemaFiles) runScriptFile(f);
    // Text made of blanks only counts as no script.
    if (!sql.trimmed().isEmpty()) runScript(sql);
}

// Closing comes first because dir_ removes the folder in its own destructor, after this body has
// run.
TestDatabase::~TestDatabase() { cn_.close(); }

db::ConnectParams TestDatabase::params() const {
    db::ConnectParams p;
    p.database = path_;
    p.charset = charset_;
    return p;
}

std::unique_ptr<db::Connection> TestDatabase::connectAgain() const {
    auto c = std::make_unique<db::Connection>();
    c->open(params());
    return c;
}

void TestDatabase::runScript(const QString& sql) { db::executeScript(cn_, sql); }

void TestDatabase::runScriptFile(const QString& path) {
    try {
        db::executeScript(cn_, readTextFile(path));
    } catch (const db::DbError& e) {
        // Puts the script's path in front of the database message. A file that cannot be read
        // throws a plain runtime_error, which passes this handler with the path readTextFile gave
        // it.
        throw std::runtime_error(path.toStdString() + ": " + e.message().toStdString());
    }
}

void TestDatabase::disconnect() { cn_.close(); }
void TestDatabase::reconnect() {
    cn_.close();
    cn_.open(params());
}

}  // namespace zovran::test
