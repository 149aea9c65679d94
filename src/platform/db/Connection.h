#pragma once
// Connections and transactions over the Firebird client (OO API).
//
// A database name without a host ("/data/TULK2015.FDB", "C:\\x.fdb") is opened EMBEDDED: the
// engine runs inside this process, no server is involved and the user name is only the identity
// the engine records (SYSDBA by default, no password). "host:path" or "host/port:path" goes to a
// server through the remote provider; the user and password then come from the settings (nothing
// is built in). The embedded engine in its default (Super) mode lets one process at a time hold a
// database file; several connections of the same process are fine.
//
// Lifetimes: a Connection must outlive its Transactions, and a Transaction its Statements.
// Closing a connection rolls back the transactions still active on it.
#include "platform/db/Charset.h"

#include <QString>
#include <memory>

namespace zovran::db {

struct ConnectParams {
    QString database;  // path (embedded) or "host[/port]:path" (remote)
    QString user;      // empty: "SYSDBA" for embedded; required for remote
    QString password;  // from the settings; never logged
    QString charset = "WIN1252";
    QString role;
    int sqlDialect = 3;
};

struct CreateParams {
    QString database;  // a path: new databases are created embedded
    QString user;      // empty: "SYSDBA"
    QString password;
    int pageSize = 8192;
    QString defaultCharset = "WIN1252";  // the database's default character set
    QString connectionCharset = "WIN1252";
    bool forcedWrites = true;
};

// True for "host:path" and "host/port:path" (a drive letter "C:\..." is not a host).
bool isRemoteDatabase(const QString& database);

class Transaction;
class Statement;

namespace detail {
struct ConnectionImpl;
struct TransactionImpl;
}  // namespace detail

class Connection {
public:
    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Attaches; throws EngineError (e.g. a missing file) or DbError (remote without user).
    void open(const ConnectParams& params);
    // Creates a new database file and leaves this connection attached to it.
    void create(const CreateParams& params);
    bool isConnected() const;
    // Rolls back active transactions, then detaches. Safe to call when closed.
    void close();

    QString databaseName() const;  // as given to open/create
    bool isEmbedded() const;
    Charset charset() const;
    QString charsetName() const;
    // The database's "forced writes" flag (isc_info_forced_writes).
    bool forcedWrites() const;

    std::shared_ptr<detail::ConnectionImpl> impl() const { return d_; }

private:
    std::shared_ptr<detail::ConnectionImpl> d_;
};

enum class Isolation { ReadCommitted, Snapshot };

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    bool wait = true;            // wait on locks (false: a conflict fails at once)
    int lockTimeoutSeconds = 0;  // with wait: 0 waits forever
    bool readOnly = false;
};

// An explicit transaction. Destroying an active transaction rolls it back.
class Transaction {
public:
    explicit Transaction(Connection& connection, const TransactionOptions& options = {});
    // On the connection behind a Connection object (used inside the layer; connection() is then
    // not available).
    explicit Transaction(std::shared_ptr<detail::ConnectionImpl> connection, const TransactionOptions& options = {});
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts it again after commit/rollback (same options). Throws when already active.
    void start();
    void commit();
    void rollback();
    // Commits and keeps the transaction open (commit retaining).
    void commitRetaining();
    bool isActive() const;

    Connection& connection() const;
    const TransactionOptions& options() const { return options_; }
    std::shared_ptr<detail::TransactionImpl> impl() const { return d_; }

private:
    Connection* connection_;
    TransactionOptions options_;
    std::shared_ptr<detail::TransactionImpl> d_;
};

}  // namespace zovran::db
