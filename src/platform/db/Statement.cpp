/*
 * Prepares SQL through the Firebird client interface, sends parameters in a message buffer and
 * turns returned messages into Values. Construction prepares the statement and reads its metadata;
 * bound values wait in params until execute() or open() shapes and writes them. Rows are then
 * decoded one at a time into a single reused Row. The free functions at the end wrap that sequence
 * for one-off statements, either in the caller's transaction or in one of their own.
 */
#include "platform/db/Statement.h"

#include "platform/db/Blob.h"
#include "platform/db/Internal.h"
#include "platform/db/StatementCounter.h"

#include <cstring>

using namespace Firebird;

namespace zovran::db {

using detail::Status;

namespace detail {

namespace {
constexpr int kJulianOfIscZero = 2400001;  // ISC_DATE 0 is 1858-11-17

// How one parameter is laid out in the message. buildInput() compares the shapes with those of the
// previous run to decide whether the bound metadata and buffer can be used again.
struct Shape {
    unsigned type = 0;  // without the null bit
    int subType = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int scale = 0;
    bool operator==(const Shape&) const = default;
};

// Rounds a byte length up to 64, 128, 256 and so on, so that texts of similar length share a
// Shape. For example 65 gives 128, and 20000 reaches 32768 and is cut to 32765. Past that cap the
// result is smaller than n, and writeParam() checks the real size.
unsigned textBucket(unsigned n) {
    unsigned b = 64;
    while (b < n) b *= 2;
    return b > 32765 ? 32765 : b;
}
}  // namespace

struct StatementImpl {
    // Shared ownership keeps the transaction and connection objects alive while the destructor
    // closes the cursor and frees the statement.
    std::shared_ptr<TransactionImpl> tx;
    std::shared_ptr<ConnectionImpl> conn;
    QString sql;
    IStatement* stmt = nullptr;
    unsigned type = 0;
    Status status;

    IMessageMetadata* inMeta = nullptr;  // as the engine prepared it
    std::vector<Shape> inOrig;
    std::vector<Value> params;
    // The layout in which parameters are really sent, built from the bound values. boundShape,
    // inOff, inNull and inBuf all describe this same layout and must be replaced together with it.
    IMessageMetadata* boundMeta = nullptr;
    std::vector<Shape> boundShape;
    std::vector<unsigned> inOff, inNull;
    std::vector<unsigned char> inBuf;

    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned> outOff, outNull;
    std::vector<unsigned char> outBuf;
    std::shared_ptr<ColumnSet> cols;
    // Overwritten by each decoded row; a caller that wants to keep a row has to copy it.
    Row row;
    IResultSet* rs = nullptr;

    // The cursor goes before the statement it was opened on. The metadata objects are reference
    // counted and released separately.
    ~StatementImpl() {
        closeCursor();
        if (boundMeta) boundMeta->release();
        if (inMeta) inMeta->release();
        if (outMeta) outMeta->release();
        endQuietly(stmt, [](auto* s, auto* st) { s->free(st); });
    }

    void closeCursor() {
        endQuietly(rs, [](auto* r, auto* st) { r->close(st); });
    }

    // Runs once, from the Statement constructor. If a step throws, the implementation object is
    // already complete, so its destructor still runs and releases the metadata obtained so far;
    // this is why the raw pointers start as null.
    void prepare(const QString& datasetName) {
        IAttachment* att = conn->attachment();
        const QByteArray text = encodeText(sql, conn->charset);
        Status& st = status;
        stmt = st.checked(att->prepare(&st, tx->transaction(), text.size(), text.constData(), 3,
                                       IStatement::PREPARE_PREFETCH_METADATA));
        detail::countPrepared();
        type = st.checked(stmt->getType(&st));
        inMeta = st.checked(stmt->getInputMetadata(&st));
        const unsigned nin = st.checked(inMeta->getCount(&st));
        inOrig.resize(nin);
        for (unsigned i = 0; i < nin; ++i) {
            Shape& s = inOrig[i];
            // The lowest bit of an engine type code only says that the value may be null. Clearing
            // it lets the code be compared with the plain SQL_ constants.
            s.type = st.checked(inMeta->getType(&st, i)) & ~1u;
            s.subType = st.checked(inMeta->getSubType(&st, i));
            s.length = st.checked(inMeta->getLength(&st, i));
            s.charset = st.checked(inMeta->getCharSet(&st, i));
            s.scale = st.checked(inMeta->getScale(&st, i));
        }
        // A parameter that is not bound before running is sent as null.
        params.assign(nin, Value());

        outMeta = st.checked(stmt->getOutputMetadata(&st));
        const unsigned nout = st.checked(outMeta->getCount(&st));
        std::vector<Column> columns(nout);
        outOff.resize(nout);
        outNull.resize(nout);
        for (unsigned i = 0; i < nout; ++i) {
            Column& c = columns[i];
            c.name = engineText(st.checked(outMeta->getAlias(&st, i)));
            c.field = engineText(st.checked(outMeta->getField(&st, i)));
            c.relation = engineText(st.checked(outMeta->getRelation(&st, i)));
            c.sqlType = st.checked(outMeta->getType(&st, i)) & ~1u;
            c.subType = st.checked(outMeta->getSubType(&st, i));
            // The engine reports decimal places as a negative scale, and Column holds them as a
            // positive number: NUMERIC(10,2) arrives as -2 and is stored as 2. Shape keeps the
            // engine's sign.
            c.scale = -st.checked(outMeta->getScale(&st, i));
            c.length = st.checked(outMeta->getLength(&st, i));
            c.charsetId = st.checked(outMeta->getCharSet(&st, i)) & 0xFFu;  // the character set, without a collation
            c.nullable = st.checked(outMeta->isNullable(&st, i));
            // An output column without an alias takes the name of its underlying field.
            if (c.name.isEmpty()) c.name = c.field;
            outOff[i] = st.checked(outMeta->getOffset(&st, i));
            outNull[i] = st.checked(outMeta->getNullOffset(&st, i));
        }
        const unsigned len = st.checked(outMeta->getMessageLength(&st));
        // Room for exactly one row, reused by every fetch.
        outBuf.assign(len, 0);
        cols = std::make_shared<ColumnSet>(datasetName.isEmpty() ? QStringLiteral("Query") : datasetName,
                                           std::move(columns));
        row = Row(cols);
    }

    // Picks the type to send from the kind of the bound value, not from the type the engine
    // prepared, and leaves the conversion to the engine: the text "12" for an integer parameter
    // travels as a VARCHAR. Nulls, which carry no type of their own, and blob parameters, which
    // need a blob id, keep the prepared shape.
    Shape shapeFor(unsigned i) const {
        const Shape& orig = inOrig[i];
        const Value& v = params[i];
        Shape s;
        if (v.isNull()) return orig;
        if (orig.type == SQL_BLOB) return orig;
        switch (v.kind()) {
            case Value::Kind::Bool:
                s.type = SQL_BOOLEAN;
                s.length = 1;
                break;
            case Value::Kind::Int32:
                s.type = SQL_LONG;
                s.length = 4;
                break;
            case Value::Kind::Int64:
                s.type = SQL_INT64;
                s.length = 8;
                break;
            case Value::Kind::Decimal:
                s.type = SQL_INT64;
                s.length = 8;
                // The sign turns back to the engine's form: 12.34 with scale 2 is sent as the
                // integer 1234 with scale -2.
                s.scale = -v.get<zovran::Decimal>().scale();
                break;
            case Value::Kind::Date:
                s.type = SQL_TYPE_DATE;
                s.length = 4;
                break;
            case Value::Kind::Time:
                s.type = SQL_TYPE_TIME;
                s.length = 4;
                break;
            case Value::Kind::DateTime:
                s.type = SQL_TIMESTAMP;
                s.length = 8;
                break;
            case Value::Kind::Double:
                s.type = SQL_DOUBLE;
                s.length = 8;
                break;
            case Value::Kind::Text: {
                s.type = SQL_VARYING;
                // Must name the character set that writeParam() encodes the text with.
                s.charset = charsetId(conn->charset);
                // the encoded size can grow for UTF8 (4 bytes a character at most)
                const unsigned n = unsigned(v.get<QString>().size()) * (conn->charset == Charset::Utf8 ? 4u : 1u);
                // 30 characters on a UTF8 connection reserve 120 bytes and so get the 128-byte
                // bucket.
                s.length = textBucket(n);
                break;
            }
            case Value::Kind::Blob:
                // Bytes bound to a parameter that is not a blob go inline, with character set 0
                // rather than the connection's.
                s.type = SQL_VARYING;
                s.charset = 0;
                s.length = textBucket(unsigned(v.get<QByteArray>().size()));
                break;
            case Value::Kind::Null:
                break;
        }
        return s;
    }

    // Prepares inBuf for a run. Metadata is rebuilt only when some shape differs from the last
    // run: "Ana" followed by "Roberto" both fit the 64-byte bucket and reuse it, while a number
    // followed by a text does not. The values themselves are written again on every run.
    void buildInput() {
        const unsigned n = unsigned(inOrig.size());
        std::vector<Shape> shape(n);
        for (unsigned i = 0; i < n; ++i) shape[i] = shapeFor(i);
        if (!boundMeta || shape != boundShape) {
            Status& st = status;
            IMetadataBuilder* b = st.checked(inMeta->getBuilder(&st));
            try {
                for (unsigned i = 0; i < n; ++i) {
                    const Shape& s = shape[i];
                    // Sets the nullable bit on every parameter, even one prepared as not null, so
                    // that the message has a usable null flag for it.
                    b->setType(&st, i, s.type | 1u);
                    st.check();
                    b->setSubType(&st, i, s.subType);
                    st.check();
                    b->setLength(&st, i, s.length);
                    st.check();
                    b->setCharSet(&st, i, s.charset);
                    st.check();
                    b->setScale(&st, i, s.scale);
                    st.check();
                }
            } catch (...) {
                b->release();
                throw;
            }
            // The builder is released before the status is checked, so it is freed whether or not
            // getMetadata() failed.
            IMessageMetadata* m = b->getMetadata(&st);
            b->release();
            st.check();
            // Offsets are collected in locals first. If reading them throws, the previous
            // metadata, offsets and buffer are untouched and still agree with each other.
            std::vector<unsigned> off(n), nul(n);
            unsigned len = 0;
            try {
                for (unsigned i = 0; i < n; ++i) {
                    off[i] = st.checked(m->getOffset(&st, i));
                    nul[i] = st.checked(m->getNullOffset(&st, i));
                }
                len = st.checked(m->getMessageLength(&st));
            } catch (...) {
                m->release();
                throw;
            }
            // From here on the new layout replaces the old one as a whole.
            if (boundMeta) boundMeta->release();
            boundMeta = m;
            boundShape = shape;
            inOff = std::move(off);
            inNull = std::move(nul);
            inBuf.assign(len, 0);
        }
        for (unsigned i = 0; i < n; ++i) writeParam(i);
    }

    // Writes one value at its offset in inBuf. It relies on buildInput() having just matched
    // boundShape to the current params, because the switch on the shape's type decides which kind
    // is read from the Value.
    void writeParam(unsigned i) {
        unsigned char* p = inBuf.data() + inOff[i];
        auto* nul = reinterpret_cast<short*>(inBuf.data() + inNull[i]);
        const Value& v = params[i];
        // The engine looks at the null flag first, so the data bytes can keep what an earlier run
        // left there.
        if (v.isNull()) {
            *nul = -1;
            return;
        }
        *nul = 0;
        const Shape& s = boundShape[i];
        switch (s.type) {
            case SQL_BLOB: {
                // Any value that is not a Blob is stored as its encoded text. The content is
                // written as a new blob within this transaction on each run, and the message
                // carries only the blob's id.
                QByteArray data =
                    v.kind() == Value::Kind::Blob ? v.get<QByteArray>() : encodeText(v.toString(), conn->charset);
                const ISC_QUAD id = writeBlob(*conn, *tx, data);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_BOOLEAN:
                *p = v.get<bool>() ? 1 : 0;
                break;
            case SQL_LONG: {
                std::int32_t x = v.get<std::int32_t>();
                // Copied byte by byte, as in the other cases, because p is just a position in a
                // byte buffer and not an object of that type.
                std::memcpy(p, &x, 4);
                break;
            }
            case SQL_INT64: {
                // Only the unscaled integer goes into the buffer; the decimal places were already
                // declared in the shape.
                std::int64_t x =
                    v.kind() == Value::Kind::Decimal ? v.get<zovran::Decimal>().units() : v.get<std::int64_t>();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_DOUBLE: {
                double x = v.get<double>();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate date = v.get<QDate>();
                // An invalid date has no day number: refused, never bound as an arbitrary day.
                if (!date.isValid()) throw DbError(QStringLiteral("O parâmetro %1 é uma data inválida.").arg(i + 1));
                // 2000-01-01 has Julian day 2451545, which gives 51544.
                ISC_DATE d = ISC_DATE(date.toJulianDay() - kJulianOfIscZero);
                std::memcpy(p, &d, 4);
                break;
            }
            case SQL_TYPE_TIME: {
                // ISC_TIME counts ten-thousandths of a second, ten to the millisecond: 08:30 is
                // 30600000 ms and becomes 306000000.
                ISC_TIME t = ISC_TIME(v.get<QTime>().msecsSinceStartOfDay()) * 10;
                std::memcpy(p, &t, 4);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime& dt = v.get<QDateTime>();
                if (!dt.isValid())
                    throw DbError(QStringLiteral("O parâmetro %1 é uma data e hora inválida.").arg(i + 1));
                ISC_TIMESTAMP ts;
                // Date and time are taken as the QDateTime shows them, with no conversion between
                // time zones.
                ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kJulianOfIscZero);
                ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            case SQL_VARYING: {
                QByteArray data =
                    v.kind() == Value::Kind::Blob ? v.get<QByteArray>() : encodeText(v.get<QString>(), conn->charset);
                // Matters when the bucket was cut to 32765. On a UTF8 connection 10000 characters
                // ask for 40000 bytes and get 32765, yet plain ASCII text of that length encodes
                // to 10000 bytes and passes.
                if (unsigned(data.size()) > s.length)
                    throw DbError(QStringLiteral("Parameter %1 is longer than %2 bytes").arg(i + 1).arg(s.length));
                // A VARCHAR in the message is a two-byte length followed by the bytes.
                const unsigned short n = static_cast<unsigned short>(data.size());
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, data.constData(), size_t(n));
                break;
            }
            default:  // the engine's own type, used for nulls only
                break;
        }
    }

    QByteArray readBlob(const unsigned char* p) {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        return BlobReader::readAll(*conn, *tx, id);
    }

    // Converts the message in outBuf into row, replacing the values of the previous row. The
    // offsets come from outMeta, so that same metadata must be the one passed when the cursor is
    // opened or the statement executed.
    void decodeRow() {
        std::vector<Value>& vals = row.values();
        const unsigned char* base = outBuf.data();
        const int n = cols->size();
        for (int i = 0; i < n; ++i) {
            const Column& c = cols->at(i);
            // Any nonzero flag means null, and the data bytes are then not read.
            if (*reinterpret_cast<const short*>(base + outNull[size_t(i)])) {
                vals[size_t(i)] = Value();
                continue;
            }
            const unsigned char* p = base + outOff[size_t(i)];
            switch (c.sqlType) {
                case SQL_TEXT:
                    // CHAR has no length prefix, so the full declared length is handed over,
                    // padding included. Columns with character set 1 stay as bytes and are not
                    // decoded as text.
                    if (c.charsetId == 1)
                        vals[size_t(i)] = QByteArray(reinterpret_cast<const char*>(p), qsizetype(c.length));
                    else
                        vals[size_t(i)] = decodeText(reinterpret_cast<const char*>(p), int(c.length), conn->charset);
                    break;
                case SQL_VARYING: {
                    unsigned short len;
                    std::memcpy(&len, p, 2);
                    if (c.charsetId == 1)
                        vals[size_t(i)] = QByteArray(reinterpret_cast<const char*>(p + 2), len);
                    else
                        vals[size_t(i)] = decodeText(reinterpret_cast<const char*>(p + 2), len, conn->charset);
                    break;
                }
                case SQL_SHORT: {
                    std::int16_t x;
                    std::memcpy(&x, p, 2);
                    // A scaled integer becomes a Decimal and an unscaled one a plain number: 1234
                    // in a column of scale 2 reads as 12.34.
                    vals[size_t(i)] = c.scale ? Value(zovran::Decimal(x, c.scale)) : Value(std::int32_t(x));
                    break;
                }
                case SQL_LONG: {
                    std::int32_t x;
                    std::memcpy(&x, p, 4);
                    vals[size_t(i)] = c.scale ? Value(zovran::Decimal(x, c.scale)) : Value(x);
                    break;
                }
                case SQL_INT64: {
                    std::int64_t x;
                    std::memcpy(&x, p, 8);
                    vals[size_t(i)] = c.scale ? Value(zovran::Decimal(x, c.scale)) : Value(x);
                    break;
                }
                case SQL_FLOAT: {
                    float x;
                    std::memcpy(&x, p, 4);
                    vals[size_t(i)] = double(x);
                    break;
                }
                case SQL_DOUBLE:
                case SQL_D_FLOAT: {
                    double x;
                    std::memcpy(&x, p, 8);
                    vals[size_t(i)] = x;
                    break;
                }
                case SQL_TYPE_DATE: {
                    ISC_DATE d;
                    std::memcpy(&d, p, 4);
                    vals[size_t(i)] = QDate::fromJulianDay(qint64(d) + kJulianOfIscZero);
                    break;
                }
                case SQL_TYPE_TIME: {
                    ISC_TIME t;
                    std::memcpy(&t, p, 4);
                    // The division drops what is finer than a millisecond: 12345 units become 1234
                    // ms. A time read and bound again can therefore differ slightly from the
                    // stored one.
                    vals[size_t(i)] = QTime::fromMSecsSinceStartOfDay(int(t / 10));
                    break;
                }
                case SQL_TIMESTAMP: {
                    ISC_TIMESTAMP ts;
                    std::memcpy(&ts, p, sizeof ts);
                    vals[size_t(i)] = QDateTime(QDate::fromJulianDay(qint64(ts.timestamp_date) + kJulianOfIscZero),
                                                QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
                    break;
                }
                case SQL_BOOLEAN:
                    vals[size_t(i)] = *p != 0;
                    break;
                case SQL_BLOB: {
                    // The whole content is loaded here, so fetching a row costs one blob read for
                    // each blob column that is not null.
                    QByteArray data = readBlob(p);
                    // Subtype 1 is text and is decoded; other subtypes stay as bytes.
                    if (c.subType == 1)
                        vals[size_t(i)] = decodeText(data.constData(), int(data.size()), conn->charset);
                    else
                        vals[size_t(i)] = data;
                    break;
                }
                default:
                    // A type with no case above reads as null, just like a stored null.
                    vals[size_t(i)] = Value();
                    break;
            }
        }
    }

    // Statements that return values without being a SELECT, such as INSERT with RETURNING, give
    // false here and take the non-cursor path of execute().
    bool isSelect() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }

    // Can be called again after new values are bound: the earlier cursor is closed first, and its
    // unread rows are lost.
    void open() {
        closeCursor();
        buildInput();
        IResultSet* opened =
            stmt->openCursor(&status, tx->transaction(), boundMeta, inBuf.empty() ? nullptr : inBuf.data(), outMeta, 0);
        // Covers a missing cursor as well as an error status. The error is built before the result
        // set is released, and rs is assigned only on success.
        if (status.failed() || !opened) {
            EngineError e = status.failure("opening a cursor");
            if (opened) opened->release();
            throw e;
        }
        rs = opened;
        // Reached only when the cursor opened, so failed attempts are not counted or noted.
        detail::countExecuted();
        detail::noteOpenedSelect(sql, params);
    }

    bool fetch() {
        // Without an open cursor the answer is simply false; open() has to come first.
        if (!rs) return false;
        const int r = rs->fetchNext(&status, outBuf.data());
        // A failed status wins over the result: after an engine shutdown or a lost connection the
        // dispatcher returns 0 (RESULT_OK) with the error only in the status, and the buffer still
        // holds the previous row.
        if (!status.failed() && r == IStatus::RESULT_OK) {
            decodeRow();
            return true;
        }
        if (!status.failed() && r == IStatus::RESULT_NO_DATA) {
            // Closes the cursor as soon as the rows run out, without waiting for close() or the
            // destructor.
            closeCursor();
            return false;
        }
        // The error is taken from the status first, and only then is the cursor closed.
        EngineError e = status.failure("fetching a row");
        closeCursor();
        throw e;
    }

    // For a SELECT this opens the cursor, reads the first row into row and returns 0; later
    // fetch() calls go on from the second row. Other statements run directly and return the number
    // of affected records.
    std::int64_t execute() {
        if (isSelect()) {
            open();
            fetch();
            return 0;
        }
        closeCursor();
        buildInput();
        const bool hasOut = cols->size() > 0;
        // Cleared before running, so that an execution that fails does not leave the values of an
        // earlier one in row.
        for (auto& v : row.values()) v = Value();
        stmt->execute(&status, tx->transaction(), boundMeta, inBuf.empty() ? nullptr : inBuf.data(),
                      hasOut ? outMeta : nullptr, hasOut ? outBuf.data() : nullptr);
        status.check();
        detail::countExecuted();
        if (hasOut) decodeRow();
        const ISC_UINT64 n = stmt->getAffectedRecords(&status);
        status.check();
        return std::int64_t(n);
    }
};

}  // namespace detail

// The SQL goes to the engine right here, so an error in it is thrown by the constructor and not by
// the first run.
Statement::Statement(Transaction& tx, const QString& sql, const QString& datasetName)
    : d_(std::make_unique<detail::StatementImpl>()) {
    d_->tx = tx.impl();
    d_->conn = d_->tx->conn;
    d_->sql = sql;
    d_->prepare(datasetName);
}

// These are defaulted here, where StatementImpl is a complete type, because the unique_ptr needs
// that to destroy it. A moved-from Statement holds no implementation, so it may only be destroyed
// or assigned to.
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

const QString& Statement::sql() const { return d_->sql; }
int Statement::paramCount() const { return int(d_->params.size()); }
const ColumnSet& Statement::columns() const { return *d_->cols; }
// Shared, so the column descriptions can outlive the statement.
std::shared_ptr<const ColumnSet> Statement::sharedColumns() const { return d_->cols; }
bool Statement::isSelect() const { return d_->isSelect(); }

// The index starts at 0. The value stays bound across runs, so a loop needs to bind only what
// changes; problems such as an invalid date or an overlong text appear when the statement runs.
void Statement::bind(int index, const Value& value) {
    if (index < 0 || index >= paramCount())
        throw DbError(
            QStringLiteral("Parameter index %1 out of range (the statement has %2)").arg(index).arg(paramCount()));
    d_->params[size_t(index)] = value;
}

// The count must match exactly, and on a mismatch none of the bound values has been changed.
void Statement::bindAll(const Params& params) {
    if (int(params.size()) != paramCount())
        throw DbError(
            QStringLiteral("The statement takes %1 parameters, %2 given").arg(paramCount()).arg(params.size()));
    for (size_t i = 0; i < params.size(); ++i) d_->params[i] = params[i];
}

std::int64_t Statement::execute() { return d_->execute(); }
void Statement::open() {
    if (!d_->isSelect()) throw DbError(QStringLiteral("The statement is not a SELECT"));
    d_->open();
}
bool Statement::fetch() { return d_->fetch(); }
const Row& Statement::row() const { return d_->row; }
void Statement::close() { d_->closeCursor(); }

// Reads all rows into memory. A statement that is not a SELECT but has output columns gives a
// single row, and one without output gives an empty list.
std::vector<Row> query(Transaction& tx, const QString& sql, const Params& params) {
    Statement st(tx, sql);
    st.bindAll(params);
    std::vector<Row> rows;
    if (!st.isSelect()) {
        st.execute();
        if (st.columns().size() > 0) rows.push_back(st.row());
        return rows;
    }
    st.open();
    while (st.fetch()) rows.push_back(st.row());
    return rows;
}

// For a SELECT the result is 0, as in execute(), and not a number of rows.
std::int64_t exec(Transaction& tx, const QString& sql, const Params& params) {
    Statement st(tx, sql);
    st.bindAll(params);
    return st.execute();
}

// Returns the first column of the first row. No row gives a null Value, which the caller cannot
// tell from a null stored in the column.
Value scalar(Transaction& tx, const QString& sql, const Params& params) {
    Statement st(tx, sql);
    st.bindAll(params);
    // Checked before running, so an UPDATE without RETURNING is refused before it changes
    // anything.
    if (st.columns().size() == 0) throw DbError(QStringLiteral("The statement returns no columns"));
    if (!st.isSelect()) {
        st.execute();
        return st.row().value(0);
    }
    st.open();
    if (!st.fetch()) return Value();
    Value v = st.row().value(0);
    st.close();
    return v;
}

namespace {
// The result is complete before the commit, with its blobs already read, so it does not depend on
// the transaction afterwards. If fn throws, the commit is not reached. fn has to return a value.
template <typename Fn>
auto inOwnTransaction(Connection& cn, Fn&& fn) {
    Transaction tx(cn);
    auto r = fn(tx);
    tx.commit();
    return r;
}
}  // namespace

std::vector<Row> query(Connection& cn, const QString& sql, const Params& params) {
    // The Transaction argument selects the overload above, so this does not call itself.
    return inOwnTransaction(cn, [&](Transaction& tx) { return query(tx, sql, params); });
}
std::int64_t exec(Connection& cn, const QString& sql, const Params& params) {
    return inOwnTransaction(cn, [&](Transaction& tx) { return exec(tx, sql, params); });
}
Value scalar(Connection& cn, const QString& sql, const Params& params) {
    return inOwnTransaction(cn, [&](Transaction& tx) { return scalar(tx, sql, params); });
}

}  // namespace zovran::db
