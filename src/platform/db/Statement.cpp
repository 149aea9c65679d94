#include "platform/db/Statement.h"

#include "platform/db/Internal.h"
#include "platform/db/StatementCounter.h"

#include <cstring>

using namespace Firebird;

namespace zovran::db {

using detail::Status;

namespace detail {

namespace {
constexpr int kJulianOfIscZero = 2400001;  // ISC_DATE 0 is 1858-11-17

struct Shape {
    unsigned type = 0;  // without the null bit
    int subType = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int scale = 0;
    bool operator==(const Shape&) const = default;
};

unsigned textBucket(unsigned n) {
    unsigned b = 64;
    while (b < n) b *= 2;
    return b > 32765 ? 32765 : b;
}
}  // namespace

struct StatementImpl {
    std::shared_ptr<TransactionImpl> tx;
    std::shared_ptr<ConnectionImpl> conn;
    QString sql;
    IStatement* stmt = nullptr;
    unsigned type = 0;
    Status status;

    IMessageMetadata* inMeta = nullptr;  // as the engine prepared it
    std::vector<Shape> inOrig;
    std::vector<Value> params;
    IMessageMetadata* boundMeta = nullptr;
    std::vector<Shape> boundShape;
    std::vector<unsigned> inOff, inNull;
    std::vector<unsigned char> inBuf;

    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned> outOff, outNull;
    std::vector<unsigned char> outBuf;
    std::shared_ptr<ColumnSet> cols;
    Row row;
    IResultSet* rs = nullptr;

    ~StatementImpl() {
        closeCursor();
        if (boundMeta) boundMeta->release();
        if (inMeta) inMeta->release();
        if (outMeta) outMeta->release();
        if (stmt) {
            Status st;
            stmt->free(&st);
            if (st.failed()) stmt->release();
        }
    }

    void closeCursor() {
        if (!rs) return;
        Status st;
        rs->close(&st);
        if (st.failed()) rs->release();
        rs = nullptr;
    }

    void prepare(const QString& datasetName) {
        IAttachment* att = conn->attachment();
        const QByteArray text = encodeText(sql, conn->charset);
        stmt = att->prepare(&status, tx->transaction(), text.size(), text.constData(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);
        status.check();
        detail::countPrepared();
        type = stmt->getType(&status);
        status.check();
        inMeta = stmt->getInputMetadata(&status);
        status.check();
        const unsigned nin = inMeta->getCount(&status);
        inOrig.resize(nin);
        for (unsigned i = 0; i < nin; ++i) {
            Shape& s = inOrig[i];
            s.type = inMeta->getType(&status, i) & ~1u;
            s.subType = inMeta->getSubType(&status, i);
            s.length = inMeta->getLength(&status, i);
            s.charset = inMeta->getCharSet(&status, i);
            s.scale = inMeta->getScale(&status, i);
        }
        status.check();
        params.assign(nin, Value());

        outMeta = stmt->getOutputMetadata(&status);
        status.check();
        const unsigned nout = outMeta->getCount(&status);
        std::vector<Column> columns(nout);
        outOff.resize(nout);
        outNull.resize(nout);
        for (unsigned i = 0; i < nout; ++i) {
            Column& c = columns[i];
            c.name = engineText(outMeta->getAlias(&status, i));
            c.field = engineText(outMeta->getField(&status, i));
            c.relation = engineText(outMeta->getRelation(&status, i));
            c.sqlType = outMeta->getType(&status, i) & ~1u;
            c.subType = outMeta->getSubType(&status, i);
            c.scale = -outMeta->getScale(&status, i);
            c.length = outMeta->getLength(&status, i);
            c.charsetId = outMeta->getCharSet(&status, i) & 0xFFu;  // the character set, without a collation
            c.nullable = outMeta->isNullable(&status, i);
            if (c.name.isEmpty()) c.name = c.field;
            outOff[i] = outMeta->getOffset(&status, i);
            outNull[i] = outMeta->getNullOffset(&status, i);
        }
        const unsigned len = outMeta->getMessageLength(&status);
        status.check();
        outBuf.assign(len, 0);
        cols = std::make_shared<ColumnSet>(datasetName.isEmpty() ? QStringLiteral("Query") : datasetName,
                                           std::move(columns));
        row = Row(cols);
    }

    Shape shapeFor(unsigned i) const {
        const Shape& orig = inOrig[i];
        const Value& v = params[i];
        Shape s;
        if (v.isNull()) return orig;
        if (orig.type == SQL_BLOB) return orig;
        switch (v.kind()) {
        case Value::Kind::Bool: s.type = SQL_BOOLEAN; s.length = 1; break;
        case Value::Kind::Int32: s.type = SQL_LONG; s.length = 4; break;
        case Value::Kind::Int64: s.type = SQL_INT64; s.length = 8; break;
        case Value::Kind::Decimal:
            s.type = SQL_INT64;
            s.length = 8;
            s.scale = -v.get<zovran::Decimal>().scale();
            break;
        case Value::Kind::Date: s.type = SQL_TYPE_DATE; s.length = 4; break;
        case Value::Kind::Time: s.type = SQL_TYPE_TIME; s.length = 4; break;
        case Value::Kind::DateTime: s.type = SQL_TIMESTAMP; s.length = 8; break;
        case Value::Kind::Double: s.type = SQL_DOUBLE; s.length = 8; break;
        case Value::Kind::Text: {
            s.type = SQL_VARYING;
            s.charset = charsetId(conn->charset);
            // the encoded size can grow for UTF8 (4 bytes a character at most)
            const unsigned n = unsigned(v.get<QString>().size()) * (conn->charset == Charset::Utf8 ? 4u : 1u);
            s.length = textBucket(n);
            break;
        }
        case Value::Kind::Blob:
            s.type = SQL_VARYING;
            s.charset = 0;
            s.length = textBucket(unsigned(v.get<QByteArray>().size()));
            break;
        case Value::Kind::Null: break;
        }
        return s;
    }

    void buildInput() {
        const unsigned n = unsigned(inOrig.size());
        std::vector<Shape> shape(n);
        for (unsigned i = 0; i < n; ++i) shape[i] = shapeFor(i);
        if (!boundMeta || shape != boundShape) {
            IMetadataBuilder* b = inMeta->getBuilder(&status);
            status.check();
            for (unsigned i = 0; i < n; ++i) {
                const Shape& s = shape[i];
                b->setType(&status, i, s.type | 1u);
                b->setSubType(&status, i, s.subType);
                b->setLength(&status, i, s.length);
                b->setCharSet(&status, i, s.charset);
                b->setScale(&status, i, s.scale);
            }
            if (status.failed()) {
                b->release();
                status.check();
            }
            IMessageMetadata* m = b->getMetadata(&status);
            b->release();
            status.check();
            if (boundMeta) boundMeta->release();
            boundMeta = m;
            boundShape = shape;
            inOff.resize(n);
            inNull.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                inOff[i] = m->getOffset(&status, i);
                inNull[i] = m->getNullOffset(&status, i);
            }
            const unsigned len = m->getMessageLength(&status);
            status.check();
            inBuf.assign(len, 0);
        }
        for (unsigned i = 0; i < n; ++i) writeParam(i);
    }

    void writeBlob(unsigned char* p, const QByteArray& data) {
        ISC_QUAD id{};
        IBlob* blob = conn->attachment()->createBlob(&status, tx->transaction(), &id, 0, nullptr);
        status.check();
        qsizetype pos = 0;
        while (pos < data.size()) {
            const unsigned chunk = unsigned(std::min<qsizetype>(data.size() - pos, 32768));
            blob->putSegment(&status, chunk, data.constData() + pos);
            if (status.failed()) {
                EngineError e = status.toError();
                blob->cancel(&status);
                throw e;
            }
            pos += chunk;
        }
        blob->close(&status);
        status.check();
        std::memcpy(p, &id, sizeof id);
    }

    void writeParam(unsigned i) {
        unsigned char* p = inBuf.data() + inOff[i];
        auto* nul = reinterpret_cast<short*>(inBuf.data() + inNull[i]);
        const Value& v = params[i];
        if (v.isNull()) {
            *nul = -1;
            return;
        }
        *nul = 0;
        const Shape& s = boundShape[i];
        switch (s.type) {
        case SQL_BLOB: {
            QByteArray data = v.kind() == Value::Kind::Blob ? v.get<QByteArray>() : encodeText(v.toString(), conn->charset);
            writeBlob(p, data);
            break;
        }
        case SQL_BOOLEAN: *p = v.get<bool>() ? 1 : 0; break;
        case SQL_LONG: {
            std::int32_t x = v.get<std::int32_t>();
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_INT64: {
            std::int64_t x = v.kind() == Value::Kind::Decimal ? v.get<zovran::Decimal>().units() : v.get<std::int64_t>();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_DOUBLE: {
            double x = v.get<double>();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d = ISC_DATE(v.get<QDate>().toJulianDay() - kJulianOfIscZero);
            std::memcpy(p, &d, 4);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t = ISC_TIME(v.get<QTime>().msecsSinceStartOfDay()) * 10;
            std::memcpy(p, &t, 4);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime& dt = v.get<QDateTime>();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kJulianOfIscZero);
            ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_VARYING: {
            QByteArray data = v.kind() == Value::Kind::Blob ? v.get<QByteArray>() : encodeText(v.get<QString>(), conn->charset);
            if (unsigned(data.size()) > s.length)
                throw DbError(QStringLiteral("Parameter %1 is longer than %2 bytes").arg(i + 1).arg(s.length));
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
        IBlob* blob = conn->attachment()->openBlob(&status, tx->transaction(), &id, 0, nullptr);
        status.check();
        QByteArray out;
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&status, sizeof buf, buf, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
                out.append(buf, qsizetype(got));
                continue;
            }
            if (r == IStatus::RESULT_NO_DATA) break;
            EngineError e = status.toError();
            blob->close(&status);
            throw e;
        }
        blob->close(&status);
        status.check();
        return out;
    }

    void decodeRow() {
        std::vector<Value>& vals = row.values();
        const unsigned char* base = outBuf.data();
        const int n = cols->size();
        for (int i = 0; i < n; ++i) {
            const Column& c = cols->at(i);
            if (*reinterpret_cast<const short*>(base + outNull[size_t(i)])) {
                vals[size_t(i)] = Value();
                continue;
            }
            const unsigned char* p = base + outOff[size_t(i)];
            switch (c.sqlType) {
            case SQL_TEXT:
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
            case SQL_BOOLEAN: vals[size_t(i)] = *p != 0; break;
            case SQL_BLOB: {
                QByteArray data = readBlob(p);
                if (c.subType == 1)
                    vals[size_t(i)] = decodeText(data.constData(), int(data.size()), conn->charset);
                else
                    vals[size_t(i)] = data;
                break;
            }
            default: vals[size_t(i)] = Value(); break;
            }
        }
    }

    bool isSelect() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }

    void open() {
        closeCursor();
        buildInput();
        rs = stmt->openCursor(&status, tx->transaction(), boundMeta, inBuf.empty() ? nullptr : inBuf.data(), outMeta, 0);
        status.check();
        detail::countExecuted();
    }

    bool fetch() {
        if (!rs) return false;
        const int r = rs->fetchNext(&status, outBuf.data());
        if (r == IStatus::RESULT_OK) {
            decodeRow();
            return true;
        }
        if (r == IStatus::RESULT_NO_DATA) {
            closeCursor();
            return false;
        }
        EngineError e = status.toError();
        closeCursor();
        throw e;
    }

    std::int64_t execute() {
        if (isSelect()) {
            open();
            fetch();
            return 0;
        }
        closeCursor();
        buildInput();
        const bool hasOut = cols->size() > 0;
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

Statement::Statement(Transaction& tx, const QString& sql, const QString& datasetName)
    : d_(std::make_unique<detail::StatementImpl>()) {
    d_->tx = tx.impl();
    d_->conn = d_->tx->conn;
    d_->sql = sql;
    d_->prepare(datasetName);
}

Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

const QString& Statement::sql() const { return d_->sql; }
int Statement::paramCount() const { return int(d_->params.size()); }
const ColumnSet& Statement::columns() const { return *d_->cols; }
std::shared_ptr<const ColumnSet> Statement::sharedColumns() const { return d_->cols; }
bool Statement::isSelect() const { return d_->isSelect(); }

void Statement::bind(int index, const Value& value) {
    if (index < 0 || index >= paramCount())
        throw DbError(QStringLiteral("Parameter index %1 out of range (the statement has %2)").arg(index).arg(paramCount()));
    d_->params[size_t(index)] = value;
}

void Statement::bindAll(const Params& params) {
    if (int(params.size()) != paramCount())
        throw DbError(QStringLiteral("The statement takes %1 parameters, %2 given").arg(paramCount()).arg(params.size()));
    for (size_t i = 0; i < params.size(); ++i) d_->params[i] = params[i];
}

void Statement::clearBindings() {
    for (auto& v : d_->params) v = Value();
}

std::int64_t Statement::execute() { return d_->execute(); }
void Statement::open() {
    if (!d_->isSelect()) throw DbError(QStringLiteral("The statement is not a SELECT"));
    d_->open();
}
bool Statement::fetch() { return d_->fetch(); }
const Row& Statement::row() const { return d_->row; }
void Statement::close() { d_->closeCursor(); }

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

std::int64_t exec(Transaction& tx, const QString& sql, const Params& params) {
    Statement st(tx, sql);
    st.bindAll(params);
    return st.execute();
}

Value scalar(Transaction& tx, const QString& sql, const Params& params) {
    Statement st(tx, sql);
    st.bindAll(params);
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
template <typename Fn>
auto inOwnTransaction(Connection& cn, Fn&& fn) {
    Transaction tx(cn);
    auto r = fn(tx);
    tx.commit();
    return r;
}
}  // namespace

std::vector<Row> query(Connection& cn, const QString& sql, const Params& params) {
    return inOwnTransaction(cn, [&](Transaction& tx) { return query(tx, sql, params); });
}
std::int64_t exec(Connection& cn, const QString& sql, const Params& params) {
    return inOwnTransaction(cn, [&](Transaction& tx) { return exec(tx, sql, params); });
}
Value scalar(Connection& cn, const QString& sql, const Params& params) {
    return inOwnTransaction(cn, [&](Transaction& tx) { return scalar(tx, sql, params); });
}

}  // namespace zovran::db
