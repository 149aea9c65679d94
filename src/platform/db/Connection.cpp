/*
 * Opens, creates and closes Firebird connections and runs transactions on them. Connection and
 * Transaction each keep their handle in a shared implementation object, and a started transaction
 * is listed in its connection's active set until it ends. Closing a connection rolls back what is
 * in that set and then detaches. Client calls report into a Status, whose error vector is turned
 * into an EngineError, while destructors and close() end handles through endQuietly.
 */
#include "platform/db/Connection.h"

#include "platform/db/Internal.h"

#include <QByteArray>
#include <QStringList>
#include <QDir>
#include <cerrno>
#include <cstring>

using namespace Firebird;

namespace zovran::db {

namespace detail {

// The three client interfaces are fetched once, on first use, and kept for the life of the
// process.
IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}
IUtil* util() {
    static IUtil* u = master()->getUtilInterface();
    return u;
}
IProvider* provider() {
    static IProvider* p = master()->getDispatcher();
    return p;
}

QString engineText(const char* text) {
    if (!text) return {};
    const int n = int(std::strlen(text));
    QString s = QString::fromUtf8(text, n);
    // Messages can arrive in either encoding. A replacement character shows the bytes were not
    // UTF-8, so the whole text is read again as code page 1252: a lone byte 0xE7 then comes out as
    // U+00E7.
    if (s.contains(QChar(0xFFFD))) s = decodeText(text, n, Charset::Win1252);
    return s;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}
Status::~Status() { status_->dispose(); }

// Only the error bit counts; a status that holds just warnings is a success.
bool Status::failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }

// The error vector is a run of tags, each followed by its arguments, up to isc_arg_end. A first
// walk collects the engine codes and the operating system's reason; a second one has the client
// format the message lines.
EngineError Status::toError() {
    std::vector<long> codes;
    bool fileMissing = false;
    const intptr_t* v = wrapper_.getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t tag = *v++;
        switch (tag) {
            case isc_arg_gds:
                codes.push_back(long(*v++));
                break;
            case isc_arg_cstring:
                // This tag carries two arguments, a length and a pointer. Skipping just one would
                // make the walk take the pointer for a tag.
                v += 2;
                break;
            // the operating system's reason: "no such file" (ENOENT), or on a Windows server the
            // file or the path not found (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND)
            case isc_arg_unix:
                fileMissing = fileMissing || *v++ == ENOENT;
                break;
            case isc_arg_win32: {
                const intptr_t os = *v++;
                fileMissing = fileMissing || os == 2 || os == 3;
                break;
            }
            default:
                ++v;
                break;  // string, number, interpreted, sql state, warning: one argument
        }
    }
    // The engine's own lines, one per fb_interpret call, joined by LF (no isql "-" prefixes).
    QStringList lines;
    // fb_interpret moves pv forward itself and returns 0 when no message is left, so this walk
    // needs its own pointer to the start.
    const ISC_STATUS* pv = reinterpret_cast<const ISC_STATUS*>(wrapper_.getErrors());
    char buf[1024];
    while (pv && *pv && fb_interpret(buf, sizeof buf, &pv) > 0) lines << engineText(buf);
    const QString text = lines.join(QLatin1Char('\n'));
    EngineError e(std::move(codes), text);
    // The operating system's reason counts only together with the engine's I/O error. The test
    // asks e because codes has been moved into it.
    e.setFileNotFound(fileMissing && e.hasCode(gds::kIoError));
    return e;
}

// For a call whose result shows a failure although its status may be clean, such as an unexpected
// result code from a blob read.
EngineError Status::failure(const char* doing) {
    if (failed()) return toError();
    return EngineError(
        {}, QStringLiteral("The database client failed without an error while %1").arg(QLatin1String(doing)));
}

void Status::check() {
    if (failed()) throw toError();
}

ConnectionImpl::~ConnectionImpl() { close(); }

void ConnectionImpl::close() {
    // Iterates over a copy because rollbackQuietly() erases the transaction from active, which
    // would invalidate the loop's iterator. Rollbacks come first since the engine refuses to
    // detach while transactions are open.
    for (TransactionImpl* t : std::set<TransactionImpl*>(active)) t->rollbackQuietly();
    active.clear();
    endQuietly(att, [](auto* a, auto* st) { a->detach(st); });
}

IAttachment* ConnectionImpl::attachment() const {
    if (!att) throw DbError(QStringLiteral("Database connection is not open"));
    return att;
}

TransactionImpl::~TransactionImpl() { rollbackQuietly(); }

void TransactionImpl::rollbackQuietly() {
    // Commit and rollback clear tra, so a destructor that comes here afterwards has nothing to do.
    if (!tra) return;
    endQuietly(tra, [](auto* t, auto* st) { t->rollback(st); });
    if (conn) conn->active.erase(this);
}

ITransaction* TransactionImpl::transaction() const {
    if (!tra) throw DbError(QStringLiteral("Transaction is not active"));
    return tra;
}

}  // namespace detail

using detail::Status;

// Decides between the embedded engine and the network client. "server:/data/x.fdb" is remote;
// "C:\x.fdb" is local because its colon follows a single letter, so a one-letter host name is also
// taken for a drive. A name without a colon is local.
bool isRemoteDatabase(const QString& database) {
    const QString d = database.trimmed();
    if (d.startsWith(QLatin1String("inet://")) || d.startsWith(QLatin1String("xnet://")) ||
        d.startsWith(QLatin1String("wnet://")))
        return true;
    // Tested before the colon, so a local path such as "/data/a:b.fdb" is not taken for a host
    // name.
    if (d.startsWith(QLatin1Char('/')) || d.startsWith(QLatin1Char('.')) || d.startsWith(QLatin1Char('\\')))
        return false;
    const qsizetype colon = d.indexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    if (colon == 1 && d[0].isLetter()) return false;  // a drive letter
    return true;
}

namespace {

// Builds the parameter block for attaching or creating. The bytes from buffer() belong to the
// builder, so the object must live until the client call that uses them returns.
class Dpb {
public:
    Dpb() {
        Status st;
        b_ = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        st.check();
    }
    ~Dpb() { b_->dispose(); }
    void str(unsigned char tag, const QByteArray& v) {
        Status st;
        // The value is passed as zero-terminated text, so an embedded zero byte would end it
        // early.
        b_->insertString(&st, tag, v.constData());
        st.check();
    }
    void num(unsigned char tag, int v) {
        Status st;
        b_->insertInt(&st, tag, v);
        st.check();
    }
    unsigned length() {
        Status st;
        return st.checked(b_->getBufferLength(&st));
    }
    const unsigned char* buffer() {
        Status st;
        return st.checked(b_->getBuffer(&st));
    }

private:
    IXpbBuilder* b_;
};

// Fills in what open() and create() have in common. An empty user name is accepted only for an
// embedded database, where it becomes SYSDBA. An empty password or role leaves its tag out instead
// of sending an empty value.
void fillIdentity(Dpb& dpb, bool embedded, const QString& user, const QString& password, const QString& charset,
                  const QString& role) {
    QString u = user;
    if (u.isEmpty()) {
        if (!embedded) throw DbError(QStringLiteral("A user name is needed to connect to a database server"));
        u = QStringLiteral("SYSDBA");
    }
    dpb.str(isc_dpb_user_name, u.toUtf8());
    if (!password.isEmpty()) dpb.str(isc_dpb_password, password.toUtf8());
    if (!role.isEmpty()) dpb.str(isc_dpb_sql_role_name, role.toUtf8());
    dpb.str(isc_dpb_lc_ctype, (charset.isEmpty() ? QStringLiteral("WIN1252") : charset).toUtf8());
    // Embedded opens the file through the engine itself; remote only through the network client.
    dpb.str(isc_dpb_config, embedded ? QByteArray("Providers=Engine12") : QByteArray("Providers=Remote"));
}

QByteArray nativePath(const QString& database, bool embedded) {
    // A remote path follows the server's own rules and is sent as given; only a local one gets
    // this system's separators.
    return (embedded ? QDir::toNativeSeparators(database) : database).toUtf8();
}

}  // namespace

Connection::Connection() : d_(std::make_shared<detail::ConnectionImpl>()) {}
Connection::~Connection() {
    // Closed explicitly because transactions may still share the implementation object; dropping
    // this reference alone could leave the database attached.
    if (d_) d_->close();
}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        // The connection held so far is closed, open transactions rolled back, before the other
        // one is taken over. The source is left without an implementation until open() or create()
        // gives it a new one.
        if (d_) d_->close();
        d_ = std::move(o.d_);
    }
    return *this;
}

void Connection::open(const ConnectParams& p) {
    if (!d_) d_ = std::make_shared<detail::ConnectionImpl>();
    // Ends the earlier connection before the new parameters are looked at, so a failed open leaves
    // the object closed rather than on the old database.
    close();
    const bool embedded = !isRemoteDatabase(p.database);
    Dpb dpb;
    fillIdentity(dpb, embedded, p.user, p.password, p.charset, p.role);
    dpb.num(isc_dpb_sql_dialect, p.sqlDialect);
    Status st;
    const QByteArray path = nativePath(p.database, embedded);
    IAttachment* att =
        st.checked(detail::provider()->attachDatabase(&st, path.constData(), dpb.length(), dpb.buffer()));
    if (!att) throw DbError(QStringLiteral("The database client opened no connection to %1").arg(p.database));
    // Reached only after a successful attach, so a failed one leaves att null.
    d_->att = att;
    d_->database = p.database;
    d_->embedded = embedded;
    d_->charsetName = p.charset.isEmpty() ? QStringLiteral("WIN1252") : p.charset.toUpper();
    d_->charset = charsetFromName(d_->charsetName);
}

void Connection::create(const CreateParams& p) {
    if (!d_) d_ = std::make_shared<detail::ConnectionImpl>();
    close();
    // Checked after close(), so even a refused name has ended the earlier connection.
    if (isRemoteDatabase(p.database)) throw DbError(QStringLiteral("New databases are created as local files"));
    Dpb dpb;
    // Two character sets are in play: this one is for text exchanged over the connection, while
    // defaultCharset below is stored in the new database for columns that name none.
    fillIdentity(dpb, true, p.user, p.password, p.connectionCharset, {});
    dpb.num(isc_dpb_page_size, p.pageSize);
    dpb.num(isc_dpb_sql_dialect, 3);
    dpb.str(isc_dpb_set_db_charset,
            (p.defaultCharset.isEmpty() ? QStringLiteral("WIN1252") : p.defaultCharset).toUtf8());
    dpb.num(isc_dpb_force_write, p.forcedWrites ? 1 : 0);
    Status st;
    const QByteArray path = nativePath(p.database, true);
    IAttachment* att =
        st.checked(detail::provider()->createDatabase(&st, path.constData(), dpb.length(), dpb.buffer()));
    if (!att) throw DbError(QStringLiteral("The database client created no database %1").arg(p.database));
    d_->att = att;
    d_->database = p.database;
    d_->embedded = true;
    d_->charsetName = p.connectionCharset.isEmpty() ? QStringLiteral("WIN1252") : p.connectionCharset.toUpper();
    d_->charset = charsetFromName(d_->charsetName);
}

bool Connection::isConnected() const { return d_ && d_->att; }

void Connection::close() {
    if (d_) d_->close();
}

QString Connection::databaseName() const { return d_ ? d_->database : QString(); }
bool Connection::isEmbedded() const { return d_ ? d_->embedded : true; }
Charset Connection::charset() const { return d_ ? d_->charset : Charset::Win1252; }
QString Connection::charsetName() const { return d_ ? d_->charsetName : QString(); }

bool Connection::forcedWrites() const {
    if (!d_) throw DbError(QStringLiteral("Database connection is not open"));
    const unsigned char items[] = {isc_info_forced_writes, isc_info_end};
    unsigned char buf[64] = {};
    Status st;
    d_->attachment()->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.check();
    // item, 2-byte length, value; an item that does not fit the buffer is not read
    const unsigned char* p = buf;
    const unsigned char* const end = buf + sizeof buf;
    // Three bytes must remain, the item and its two length bytes, before they are read.
    while (p + 3 <= end && *p != isc_info_end && *p != isc_info_truncated) {
        const unsigned char item = *p++;
        // Numbers come low byte first. With length bytes 04 00 and value bytes 01 00 00 00, len is
        // 4 and the loop below, running from the last byte to the first, gives 1, so the result is
        // true.
        const int len = p[0] | (p[1] << 8);
        p += 2;
        // A length that runs past the buffer ends the walk, and the call then throws instead of
        // reading beyond it.
        if (p + len > end) break;
        if (item == isc_info_forced_writes) {
            int v = 0;
            for (int i = len - 1; i >= 0; --i) v = (v << 8) | p[i];
            return v != 0;
        }
        p += len;
    }
    throw DbError(QStringLiteral("The database did not report its forced-writes flag"));
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Connection& connection, const TransactionOptions& options)
    : connection_(&connection), options_(options), d_(std::make_shared<detail::TransactionImpl>()) {
    // Shares ownership, so the implementation object outlives the Connection if the transaction is
    // still around.
    d_->conn = connection.impl();
    start();
}

Transaction::Transaction(std::shared_ptr<detail::ConnectionImpl> connection, const TransactionOptions& options)
    : connection_(nullptr), options_(options), d_(std::make_shared<detail::TransactionImpl>()) {
    d_->conn = std::move(connection);
    if (!d_->conn) throw DbError(QStringLiteral("Database connection is not open"));
    start();
}

// The Connection is held by plain address, so it must stay alive and in place for as long as this
// is used.
Connection& Transaction::connection() const {
    if (!connection_) throw DbError(QStringLiteral("The transaction was started without a Connection object"));
    return *connection_;
}

Transaction::~Transaction() {
    if (d_) d_->rollbackQuietly();
}

// The active set holds the address of the implementation object, which a move does not change, so
// the entry stays valid.
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&& o) noexcept {
    if (this != &o) {
        if (d_) d_->rollbackQuietly();
        connection_ = o.connection_;
        options_ = o.options_;
        d_ = std::move(o.d_);
    }
    return *this;
}

// Builds the parameter block from the options, starts the transaction and lists it. A second start
// while one is active is refused.
void Transaction::start() {
    if (d_->tra) throw DbError(QStringLiteral("Transaction is already active"));
    if (!d_->conn) throw DbError(QStringLiteral("Database connection is not open"));
    IAttachment* att = d_->conn->attachment();
    Status st;
    IXpbBuilder* tpb = st.checked(detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    ITransaction* tra = nullptr;
    try {
        auto tag = [&](unsigned char t) {
            tpb->insertTag(&st, t);
            st.check();
        };
        if (options_.isolation == Isolation::ReadCommitted) {
            tag(isc_tpb_read_committed);
            // With record versions, a read gets the latest committed version of a row instead of
            // being stopped by another transaction's uncommitted change.
            tag(isc_tpb_rec_version);
        } else {
            tag(isc_tpb_concurrency);
        }
        tag(options_.wait ? isc_tpb_wait : isc_tpb_nowait);
        // A timeout goes only with wait mode, as the engine rejects it beside nowait. Zero or less
        // sends none, leaving the wait without a limit of its own.
        if (options_.wait && options_.lockTimeoutSeconds > 0) {
            tpb->insertInt(&st, isc_tpb_lock_timeout, options_.lockTimeoutSeconds);
            st.check();
        }
        tag(options_.readOnly ? isc_tpb_read : isc_tpb_write);
        const unsigned len = st.checked(tpb->getBufferLength(&st));
        const unsigned char* buf = st.checked(tpb->getBuffer(&st));
        tra = st.checked(att->startTransaction(&st, len, buf));
    } catch (...) {
        // The builder has no owning object, so it is disposed of by hand on both paths, and not
        // before startTransaction has read its buffer.
        tpb->dispose();
        throw;
    }
    tpb->dispose();
    if (!tra) throw DbError(QStringLiteral("The database client started no transaction"));
    d_->tra = tra;
    // Listed only once it is running, so close() finds just transactions that need a rollback.
    d_->conn->active.insert(d_.get());
}

void Transaction::commit() {
    ITransaction* tra = d_->transaction();
    Status st;
    tra->commit(&st);
    st.check();  // a failed commit leaves the transaction active for a rollback
    // A successful commit has freed the interface, so the pointer is cleared without a release.
    d_->tra = nullptr;
    d_->conn->active.erase(d_.get());
}

void Transaction::rollback() {
    ITransaction* tra = d_->transaction();
    Status st;
    tra->rollback(&st);
    // Unlike a failed commit, a failed rollback still ends the transaction here: the handle is
    // released and unlisted before the error is thrown, so isActive() is false afterwards.
    if (st.failed()) {
        EngineError e = st.toError();
        tra->release();
        d_->tra = nullptr;
        d_->conn->active.erase(d_.get());
        throw e;
    }
    d_->tra = nullptr;
    d_->conn->active.erase(d_.get());
}

void Transaction::commitRetaining() {
    Status st;
    // The work is committed but the handle stays valid, so tra and the active set are left as they
    // are and a later commit or rollback is still needed.
    d_->transaction()->commitRetaining(&st);
    st.check();
}

bool Transaction::isActive() const { return d_ && d_->tra; }

}  // namespace zovran::db
