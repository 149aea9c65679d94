/*
 * Keeps the rows of a SELECT in memory with a cursor, lets them be edited there, and later writes
 * the edits back as INSERT, UPDATE and DELETE statements. open() fetches the rows; edit(),
 * append() and insert() fill a separate buffer that post() checks and moves into the rows, while
 * remove() takes a row out directly. post() and remove() record their work in a change log, which
 * apply() sends to the database and cancelUpdates() unwinds. Table, key and column rules are
 * loaded from the system tables when first needed, and a hash over the key columns serves locate()
 * and the duplicate check.
 */
#include "platform/db/RowSet.h"

#include "platform/db/Internal.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace zovran::db {

// One row, held by shared pointers from the row list, the change log and the edit in progress, so
// a deleted row lives on in its log entry until that is applied or undone.
struct RowSet::Rec {
    std::vector<Value> values;
    std::vector<Value> original;  // values as last read or applied (updates and deletes)
    std::vector<bool> touched;    // insert: columns given a value; update: columns changed
    // Index in rows_, but current only below renumberFrom_; call ensurePositions() before relying
    // on it. For a deleted row it is the place to put it back.
    size_t pos = 0;
    // Not owned: points into log_, or null when the row has no outstanding change. A row has at
    // most one, so later edits are merged into it.
    Change* change = nullptr;
    QString key;  // its entry in the key index ("" when not indexed)
};

// A log entry. apply() resets rec to mark the entry as applied, and the entry is erased when
// apply() returns.
struct RowSet::Change {
    ChangeKind kind;
    std::shared_ptr<Rec> rec;
};

struct RowSet::Meta {
    QString table;
    std::vector<int> keyCols;  // row set columns of the key, in key order
    QStringList keyNames;
    std::vector<bool> required;  // NOT NULL without default, not computed, not identity
    std::vector<bool> writable;  // a column of the table (not an expression or a joined column)
    // Key text to row, not owning. When loaded rows share a key, the first one added holds the
    // entry and the others stay unindexed.
    QHash<QString, Rec*> index;
};

namespace {
// Doubles embedded quotes, so the name A"B becomes "A""B" and stays one identifier in the
// generated SQL.
QString quoted(const QString& ident) {
    QString s = ident;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Gives equal key values the same text whatever type or scale they arrive in: the decimal 1.50 and
// 1.5 both give "1.5", and 10.00 gives "10" like the integer 10.
QString canonical(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return QStringLiteral("\x01");
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Decimal: {
            QString s = v.toDecimal().toString();
            // Zeros are stripped only after a decimal point; without this test the integer 100
            // would turn into "1" and collide with another key.
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0'))) s.chop(1);
                if (s.endsWith(QLatin1Char('.'))) s.chop(1);
            }
            if (s == QLatin1String("-0")) s = QStringLiteral("0");
            return s;
        }
        case Value::Kind::Double:
            // 17 significant digits are enough to tell any two different doubles apart.
            return QString::number(v.get<double>(), 'g', 17);
        default:
            return v.toTrimmed();  // CHAR keys compare without their padding, as the engine does
    }
}

struct StorageRange {
    std::int64_t low, high;
};
// Limits of the stored integer, before the scale is applied. Returns false and leaves r alone for
// types not stored as 16, 32 or 64 bit integers.
bool storageRange(unsigned sqlType, StorageRange& r) {
    switch (sqlType) {
        case SQL_SHORT:
            r = {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
            return true;
        case SQL_LONG:
            r = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
            return true;
        case SQL_INT64:
            r = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
            return true;
        default:
            return false;
    }
}
}  // namespace

RowSet::RowSet(QString name) : name_(std::move(name)) {}
RowSet::~RowSet() = default;

// The table and key settings are read when the metadata is built, so a change made after that
// takes effect at the next open.
void RowSet::setTable(const QString& table) { userTable_ = table.trimmed().toUpper(); }
void RowSet::setKeyFields(const QStringList& fields) {
    userKeys_.clear();
    for (const QString& f : fields) userKeys_ << f.trimmed().toUpper();
}

// Although const, this may query the system tables on the first call after open(). On a closed row
// set it returns just the name given to setTable().
QString RowSet::table() const {
    const_cast<RowSet*>(this)->ensureMeta();
    return meta_ ? meta_->table : userTable_;
}

QStringList RowSet::keyFields() const {
    const_cast<RowSet*>(this)->ensureMeta();
    return meta_ ? meta_->keyNames : userKeys_;
}

// Moves the name to one of two lists, so the last call wins and the choice survives close() and
// reopening. Metadata that is already built is patched here as well, because ensureMeta() does not
// run again while the set is open.
void RowSet::setRequired(const QString& field, bool required) {
    const QString f = field.toUpper();
    requiredOff_.removeAll(f);
    requiredOn_.removeAll(f);
    (required ? requiredOn_ : requiredOff_) << f;
    if (meta_ && cols_) {
        const int c = cols_->indexOf(f);
        if (c >= 0) meta_->required[size_t(c)] = required;
    }
}

void RowSet::setWritable(const QString& field, bool writable) {
    const QString f = field.toUpper();
    writableOff_.removeAll(f);
    writableOn_.removeAll(f);
    (writable ? writableOn_ : writableOff_) << f;
    if (meta_ && cols_) {
        const int c = cols_->indexOf(f);
        if (c >= 0) meta_->writable[size_t(c)] = writable;
    }
}

// Reads the whole result into memory, so the rows no longer depend on the statement or the
// transaction afterwards. The state stays Inactive until the fetch is complete; an error on the
// way leaves the set closed.
void RowSet::open(Transaction& tx, const QString& selectSql, const Params& params) {
    close();
    Statement st(tx, selectSql, name_);
    st.bindAll(params);
    st.open();
    cols_ = st.sharedColumns();
    while (st.fetch()) {
        auto rec = std::make_shared<Rec>();
        rec->values = st.row().values();
        rec->pos = rows_.size();
        rows_.push_back(std::move(rec));
    }
    conn_ = tx.impl()->conn;
    nulls_.assign(size_t(cols_->size()), Value());
    // Must come before first(), which raises the closed-dataset error while the state is Inactive.
    state_ = RowSetState::Browse;
    first();
    if (afterOpen) afterOpen(*this);
}

void RowSet::open(Connection& cn, const QString& selectSql, const Params& params) {
    Transaction tx(cn, TransactionOptions{Isolation::ReadCommitted, true, 0, true});
    open(tx, selectSql, params);
    tx.commit();
}

// Drops everything, including an unposted edit and changes not yet applied; neither is saved.
// beforeClose runs while the rows can still be read, afterClose when they are gone.
void RowSet::close() {
    const bool wasOpen = state_ != RowSetState::Inactive;
    if (wasOpen && beforeClose) beforeClose(*this);
    state_ = RowSetState::Inactive;
    rows_.clear();
    log_.clear();
    buffer_.clear();
    editing_.reset();
    meta_.reset();
    indexBuilt_ = false;
    // The maximum means that no position is out of date.
    renumberFrom_ = std::numeric_limits<size_t>::max();
    cur_ = 0;
    bof_ = eof_ = true;
    if (wasOpen && afterClose) afterClose(*this);
}

void RowSet::checkOpen() const {
    if (state_ == RowSetState::Inactive) throw DatasetError::closedDataset();
}

// Moving the cursor or starting a new row posts a pending edit first, so these calls can raise the
// errors of post() and run its handlers.
void RowSet::checkBrowseMode() {
    checkOpen();
    if (state_ == RowSetState::Edit || state_ == RowSetState::Insert) post();
}

// Builds the metadata once per open. Without a table name from the caller it is taken from the
// columns, then the key and the column rules are read, and the caller's overrides go on top.
void RowSet::ensureMeta() {
    if (meta_ || state_ == RowSetState::Inactive) return;
    auto m = std::make_unique<Meta>();
    const int n = cols_->size();
    m->required.assign(size_t(n), false);
    m->writable.assign(size_t(n), false);
    m->table = userTable_;
    if (m->table.isEmpty()) {
        // The table all the selected table columns come from; none when they come from several.
        for (const Column& c : cols_->all()) {
            if (c.relation.isEmpty()) continue;
            if (m->table.isEmpty()) {
                m->table = c.relation;
            } else if (m->table != c.relation) {
                // With columns from tables A, A and B the name is cleared and the loop left, so
                // that a later column cannot set it again. apply() then refuses to run.
                m->table.clear();
                break;
            }
        }
    }
    // Finds the row set column for a table column. The underlying field is tried first, so a
    // column selected under an alias is still found; the reported name is the fallback. Gives -1
    // when the query does not select it.
    auto colOf = [&](const QString& tableColumn) {
        for (int i = 0; i < n; ++i) {
            const Column& c = cols_->at(i);
            if (c.relation.compare(m->table, Qt::CaseInsensitive) == 0 &&
                c.field.compare(tableColumn, Qt::CaseInsensitive) == 0)
                return i;
        }
        return cols_->indexOf(tableColumn);
    };
    if (!m->table.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            const Column& c = cols_->at(i);
            m->writable[size_t(i)] = c.relation.compare(m->table, Qt::CaseInsensitive) == 0 && !c.field.isEmpty();
        }
        Transaction tx(conn_, TransactionOptions{Isolation::ReadCommitted, true, 0, true});
        m->keyNames = userKeys_;
        if (m->keyNames.isEmpty()) {
            // Segments are read in index order, which fixes the order in which locate() expects
            // its values. The names are trimmed because the system tables pad them with blanks.
            for (const Row& r : query(tx,
                                      "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                      "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                      "ORDER BY S.RDB$FIELD_POSITION",
                                      {m->table}))
                m->keyNames << r.value(0).toTrimmed();
        }
        // NOT NULL and DEFAULT can sit on the column itself or on its domain, so both are
        // consulted. The second result column feeds required; the third marks computed columns,
        // which must not be written.
        for (const Row& r :
             query(tx,
                   "SELECT RF.RDB$FIELD_NAME, "
                   "IIF(COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1 "
                   "AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL "
                   "AND F.RDB$COMPUTED_BLR IS NULL AND RF.RDB$IDENTITY_TYPE IS NULL, 1, 0), "
                   "IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1) "
                   "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE RF.RDB$RELATION_NAME = ?",
                   {m->table})) {
            const int c = colOf(r.value(0).toTrimmed());
            if (c < 0) continue;
            m->required[size_t(c)] = r.value(1).toInt() == 1;
            if (r.value(2).toInt() == 1) m->writable[size_t(c)] = false;
        }
        tx.commit();
    } else {
        m->keyNames = userKeys_;
    }
    for (const QString& k : m->keyNames) {
        const int c = colOf(k);
        if (c < 0) {
            // A key is used whole or not at all: with only one column of a two-column key
            // selected, the rest would match several rows. With no key columns, updates fall back
            // to matching on the other stored columns and locate() raises an error.
            m->keyCols.clear();
            break;
        }
        m->keyCols.push_back(c);
    }
    // Runs last so that setRequired() and setWritable() prevail over what the database reports.
    for (int i = 0; i < n; ++i) {
        const QString& nm = cols_->at(i).name;
        if (requiredOff_.contains(nm, Qt::CaseInsensitive)) m->required[size_t(i)] = false;
        if (requiredOn_.contains(nm, Qt::CaseInsensitive)) m->required[size_t(i)] = true;
        if (writableOff_.contains(nm, Qt::CaseInsensitive)) m->writable[size_t(i)] = false;
        if (writableOn_.contains(nm, Qt::CaseInsensitive)) m->writable[size_t(i)] = true;
    }
    meta_ = std::move(m);
}

// Joins the key parts with a separator, so that ("1", "23") and ("12", "3") stay different. An
// empty result means there is no usable key. Needs meta_ to be built.
QString RowSet::keyOf(const std::vector<Value>& values) const {
    QString k;
    for (int c : meta_->keyCols) {
        const Value& v = values[size_t(c)];
        if (v.isNull()) return {};  // rows without a full key are not indexed
        if (!k.isEmpty()) k += QChar(0x1F);
        k += canonical(v);
    }
    return k;
}

// Does nothing until the index is built, since ensureIndex() will add the rows then. It clears
// rec->key, so indexRemove() must have run first for an indexed row; otherwise its old entry could
// no longer be found.
void RowSet::indexAdd(Rec* rec) {
    rec->key.clear();
    if (!indexBuilt_ || meta_->keyCols.empty()) return;
    const QString k = keyOf(rec->values);
    if (k.isEmpty()) return;
    if (!meta_->index.contains(k)) {
        meta_->index.insert(k, rec);
        rec->key = k;
    }
}

void RowSet::indexRemove(Rec* rec) {
    if (!rec->key.isEmpty()) {
        auto it = meta_->index.find(rec->key);
        // The entry is erased only if it belongs to this row, so another row holding the same key
        // keeps its place.
        if (it != meta_->index.end() && it.value() == rec) meta_->index.erase(it);
    }
    rec->key.clear();
}

void RowSet::ensureIndex() {
    ensureMeta();
    if (indexBuilt_) return;
    // Set before the loop because indexAdd() ignores rows while this is false.
    indexBuilt_ = true;
    meta_->index.reserve(qsizetype(rows_.size()));
    for (auto& r : rows_) indexAdd(r.get());
}

// Positions are renumbered lazily, so a run of inserts or deletes costs no pass per row.
void RowSet::renumber(size_t from) { renumberFrom_ = std::min(renumberFrom_, from); }

void RowSet::ensurePositions() {
    for (size_t i = renumberFrom_; i < rows_.size(); ++i) rows_[i]->pos = i;
    renumberFrom_ = std::numeric_limits<size_t>::max();
}

int RowSet::recordCount() const {
    checkOpen();
    return int(rows_.size());
}

// 1-based, 0 for an empty set. During an insert it is the number the new row would get: with 3
// rows, append() gives 4, while insert() on the second row gives 2.
int RowSet::recNo() const {
    checkOpen();
    if (state_ == RowSetState::Insert) return insertAtEnd_ ? int(rows_.size()) + 1 : int(cur_) + 1;
    return rows_.empty() ? 0 : int(cur_) + 1;
}

void RowSet::setRecNo(int recNo) {
    checkBrowseMode();
    if (rows_.empty()) return;
    // Out-of-range numbers go to the nearest row: with 5 rows, 0 selects the first and 9 the last.
    cur_ = size_t(std::clamp(recNo, 1, int(rows_.size())) - 1);
    bof_ = eof_ = false;
}

void RowSet::first() {
    checkBrowseMode();
    cur_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void RowSet::last() {
    checkBrowseMode();
    cur_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

// On the last row the cursor stays where it is and only eof_ is raised, so the last row remains
// readable after a loop that runs until eof(). prior() mirrors this at the first row with bof_.
void RowSet::next() {
    checkBrowseMode();
    if (cur_ + 1 < rows_.size()) {
        ++cur_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void RowSet::prior() {
    checkBrowseMode();
    if (cur_ > 0 && !rows_.empty()) {
        --cur_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

bool RowSet::eof() const {
    checkOpen();
    return eof_ || rows_.empty();
}

bool RowSet::bof() const {
    checkOpen();
    return bof_ || rows_.empty();
}

// Takes the values in key order and looks them up in the hash without scanning the rows. Returns
// false for an unknown key or one with a null part, and the cursor then stays put. A missing key
// or a wrong number of values raises DbError.
bool RowSet::locate(const Params& keyValues) {
    checkBrowseMode();
    ensureIndex();
    if (meta_->keyCols.empty()) throw DbError(QStringLiteral("%1: no key fields to locate by").arg(name_));
    if (keyValues.size() != meta_->keyCols.size())
        throw DbError(QStringLiteral("%1: %2 key values given, the key has %3 fields")
                          .arg(name_)
                          .arg(keyValues.size())
                          .arg(meta_->keyCols.size()));
    std::vector<Value> probe(nulls_);
    for (size_t i = 0; i < keyValues.size(); ++i) {
        const int c = meta_->keyCols[i];
        // Converted to the column's type so that the text "7" finds an integer key 7.
        probe[size_t(c)] = coerce(c, keyValues[i]);
    }
    const QString k = keyOf(probe);
    if (k.isEmpty()) return false;
    auto it = meta_->index.constFind(k);
    if (it == meta_->index.constEnd()) return false;
    // Inserts and deletes leave stored positions out of date, so pos would lead to the wrong row
    // without this.
    ensurePositions();
    cur_ = it.value()->pos;
    bof_ = eof_ = false;
    return true;
}

const ColumnSet& RowSet::columns() const {
    checkOpen();
    return *cols_;
}

// While editing, reads see the buffer and not the stored row; an empty set reads as all nulls. The
// reference, and a Field made from it, must not be kept across edit(), post(), cancel() or a
// change of rows.
const std::vector<Value>& RowSet::currentValues() const {
    checkOpen();
    if (state_ == RowSetState::Edit || state_ == RowSetState::Insert) return buffer_;
    if (rows_.empty()) return nulls_;
    return rows_[cur_]->values;
}

Field RowSet::field(const QString& name) const {
    checkOpen();
    const int i = cols_->require(name);
    return Field(currentValues()[size_t(i)], *cols_, i);
}

Field RowSet::field(int index) const {
    checkOpen();
    if (index < 0 || index >= cols_->size())
        throw DbError(QStringLiteral("%1: field index %2 out of range").arg(name_).arg(index));
    return Field(currentValues()[size_t(index)], *cols_, index);
}

const Value& RowSet::value(const QString& name) const {
    checkOpen();
    return currentValues()[size_t(cols_->require(name))];
}

// Copies the current row into the buffer; the row itself is untouched until post(), which is why
// cancel() need only drop the buffer. Calling it again during an edit or insert keeps what was
// entered.
void RowSet::edit() {
    checkOpen();
    if (state_ == RowSetState::Edit || state_ == RowSetState::Insert) return;
    if (rows_.empty()) throw DatasetError::emptyDataset();
    editing_ = rows_[cur_];
    buffer_ = editing_->values;
    assigned_.assign(buffer_.size(), false);
    state_ = RowSetState::Edit;
}

void RowSet::append() {
    checkBrowseMode();
    buffer_ = nulls_;
    assigned_.assign(buffer_.size(), false);
    editing_.reset();
    insertAtEnd_ = true;
    state_ = RowSetState::Insert;
    // Called in Insert state, so the handler can fill in initial values with setValue(), and they
    // count as assigned.
    if (afterInsert) afterInsert(*this);
}

void RowSet::insert() {
    checkBrowseMode();
    buffer_ = nulls_;
    assigned_.assign(buffer_.size(), false);
    editing_.reset();
    // An empty set has no current row to insert before, so this acts like append().
    insertAtEnd_ = rows_.empty();
    state_ = RowSetState::Insert;
    if (afterInsert) afterInsert(*this);
}

Value RowSet::coerce(int col, const Value& v) const { return coerceToColumn(cols_->at(col), v, name_); }

// Converts a value to the type the column stores and checks its range, so that bad input fails
// when it is set rather than when it is applied. Null passes for any column; post() does the check
// for required ones.
Value coerceToColumn(const Column& c, const Value& v, const QString& datasetName) {
    if (v.isNull()) return v;
    try {
        switch (c.sqlType) {
            case SQL_TEXT:
            case SQL_VARYING:
                if (c.charsetId == 1) return Value(v.toBlob());
                return Value(v.kind() == Value::Kind::Text ? v.get<QString>() : v.toString());
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                StorageRange r{};
                storageRange(c.sqlType, r);
                auto fail = [&]() -> Value {
                    throw DatasetError::outOfRange(v.toString(), c.name, zovran::Decimal(r.low, c.scale).toString(),
                                                   zovran::Decimal(r.high, c.scale).toString());
                };
                // The limits apply to the scaled units. For a 16-bit column with scale 2, 400
                // becomes 40000 units, above 32767, and the error names the range -327.68 to
                // 327.67.
                if (c.scale > 0) {
                    zovran::Decimal d;
                    try {
                        d = v.toDecimal().rescaled(c.scale);
                    } catch (const zovran::DecimalError&) {
                        return fail();
                    }
                    if (d.units() < r.low || d.units() > r.high) return fail();
                    return Value(d);
                }
                std::int64_t x = 0;
                if (v.kind() == Value::Kind::Decimal || v.kind() == Value::Kind::Double) {
                    const zovran::Decimal d = v.toDecimal();  // a fraction is rounded, as the platform's fields do
                    try {
                        x = d.rescaled(0).units();
                    } catch (const zovran::DecimalError&) {
                        return fail();
                    }
                } else if (v.kind() == Value::Kind::Text) {
                    bool ok = false;
                    x = v.get<QString>().trimmed().toLongLong(&ok);
                    if (!ok) {
                        // a number too large for 64 bits is out of range, anything else not a number
                        const auto d = zovran::Decimal::tryParse(v.get<QString>().trimmed());
                        if (d && d->rescaled(0) == *d) return fail();
                        throw ConvertError::notInteger(v.get<QString>());
                    }
                } else {
                    x = v.toInt64();
                }
                if (x < r.low || x > r.high) return fail();
                // 16-bit columns are held as 32-bit values too; the range check above has already
                // made the narrowing lossless.
                return c.sqlType == SQL_INT64 ? Value(x) : Value(std::int32_t(x));
            }
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                return Value(v.toDouble());
            case SQL_TYPE_DATE:
                return Value(v.toDate());
            case SQL_TYPE_TIME:
                return Value(v.toTime());
            case SQL_TIMESTAMP:
                return Value(v.toDateTime());
            case SQL_BOOLEAN:
                return Value(v.toBool());
            case SQL_BLOB:
                if (c.subType == 1) return Value(v.kind() == Value::Kind::Text ? v.get<QString>() : v.toString());
                return Value(v.toBlob());
            default:
                return v;
        }
    } catch (const TypeMismatch&) {
        throw DatasetError::fieldWrongType(datasetName, c.name);
    } catch (const ConvertError&) {
        // Text set into a number field: the dataset's own text, naming the field.
        const bool integer =
            (c.sqlType == SQL_SHORT || c.sqlType == SQL_LONG || c.sqlType == SQL_INT64) && c.scale == 0;
        const bool number = integer || c.sqlType == SQL_SHORT || c.sqlType == SQL_LONG || c.sqlType == SQL_INT64 ||
                            c.sqlType == SQL_FLOAT || c.sqlType == SQL_DOUBLE || c.sqlType == SQL_D_FLOAT;
        // Failed conversions for other types, such as dates, keep their original error.
        if (!number) throw;
        throw DatasetError::invalidNumber(v.toString(), c.name, integer);
    }
}

// The value is converted before it is stored, so a rejected one leaves the buffer as it was.
// Setting null also counts as assigned: an INSERT then sends NULL explicitly instead of leaving
// the column to its default.
void RowSet::setValue(const QString& field, const Value& value) {
    checkOpen();
    const int c = cols_->require(field);
    if (state_ != RowSetState::Edit && state_ != RowSetState::Insert) throw DatasetError::notEditing();
    buffer_[size_t(c)] = coerce(c, value);
    assigned_[size_t(c)] = true;
}

// Moves the buffer into the rows and logs the change; nothing is sent to the database. If a check
// fails the buffer and state are kept, so the user can correct the input: the error is raised, or
// false returned when onPostError answers Abort.
bool RowSet::post() {
    checkOpen();
    if (state_ != RowSetState::Edit && state_ != RowSetState::Insert) throw DatasetError::notEditing();
    // Runs before the checks, so a handler can still supply required values or a key.
    if (beforePost) beforePost(*this);
    try {
        ensureIndex();
        for (size_t i = 0; i < buffer_.size(); ++i)
            if (meta_->required[i] && buffer_[i].isNull()) throw DatasetError::mustHaveValue(cols_->at(int(i)).name);
        if (!meta_->keyCols.empty()) {
            const QString k = keyOf(buffer_);
            if (!k.isEmpty()) {
                auto it = meta_->index.constFind(k);
                // A row being edited may keep its own key. For an insert editing_ is null, so any
                // hit is a duplicate. Only loaded rows are compared; the database may still reject
                // the key in apply().
                if (it != meta_->index.constEnd() && it.value() != editing_.get()) throw DatasetError::keyViolation();
            }
        }
    } catch (const DbError& e) {
        if (onPostError && onPostError(*this, e) == PostAction::Abort) return false;
        throw;
    }

    if (state_ == RowSetState::Insert) {
        auto rec = std::make_shared<Rec>();
        rec->values = std::move(buffer_);
        rec->touched = assigned_;
        const size_t at = insertAtEnd_ ? rows_.size() : std::min(cur_, rows_.size());
        rows_.insert(rows_.begin() + std::ptrdiff_t(at), rec);
        renumber(at);
        cur_ = at;
        indexAdd(rec.get());
        log_.push_back(std::make_unique<Change>(Change{ChangeKind::Insert, rec}));
        rec->change = log_.back().get();
    } else {
        Rec* rec = editing_.get();
        // Compares with the stored values rather than using assigned_, so setting a field to the
        // value it already has logs nothing.
        std::vector<bool> changed(buffer_.size(), false);
        bool any = false;
        for (size_t i = 0; i < buffer_.size(); ++i)
            if (buffer_[i] != rec->values[i]) changed[i] = any = true;
        if (any) {
            indexRemove(rec);
            // The original is saved only on the first change. Editing 1 to 2 and then 2 to 3
            // leaves one Update with original 1, which is what the database still holds. A row not
            // yet inserted remains an Insert with more touched columns.
            if (!rec->change) {
                rec->original = rec->values;
                rec->touched = changed;
                log_.push_back(std::make_unique<Change>(Change{ChangeKind::Update, editing_}));
                rec->change = log_.back().get();
            } else {
                for (size_t i = 0; i < changed.size(); ++i)
                    if (changed[i]) rec->touched[i] = true;
            }
            rec->values = std::move(buffer_);
            indexAdd(rec);
        }
    }
    buffer_.clear();
    editing_.reset();
    state_ = RowSetState::Browse;
    bof_ = eof_ = false;
    if (afterPost) afterPost(*this);
    return true;
}

void RowSet::cancel() {
    checkOpen();
    if (state_ != RowSetState::Edit && state_ != RowSetState::Insert) return;
    buffer_.clear();
    editing_.reset();
    state_ = RowSetState::Browse;
}

// Deletes the current row in memory. During an insert it merely abandons the new row; during an
// edit the buffer is discarded and the row deleted.
void RowSet::remove() {
    checkOpen();
    if (state_ == RowSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == RowSetState::Edit) cancel();
    if (rows_.empty()) throw DatasetError::emptyDataset();
    ensureIndex();
    // This copy keeps the row alive when erasing it from rows_ and dropping its Insert entry
    // release the other owners.
    std::shared_ptr<Rec> rec = rows_[cur_];
    indexRemove(rec.get());
    rec->pos = cur_;  // where it comes back if the delete is undone
    rows_.erase(rows_.begin() + std::ptrdiff_t(cur_));
    renumber(cur_);
    if (rec->change && rec->change->kind == ChangeKind::Insert) {
        dropChange(rec->change);  // never reached the database
    } else if (rec->change) {
        // The original from the first update is kept, so the DELETE finds the row as the database
        // knows it and an undo reverts the edits together with the delete.
        rec->change->kind = ChangeKind::Delete;
    } else {
        rec->original = rec->values;
        log_.push_back(std::make_unique<Change>(Change{ChangeKind::Delete, rec}));
        rec->change = log_.back().get();
    }
    // The cursor lands on the row that followed the deleted one, or on the new last row.
    if (cur_ >= rows_.size() && !rows_.empty()) cur_ = rows_.size() - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
}

int RowSet::changeCount() const {
    checkOpen();
    return int(log_.size());
}

// Destroys ch by erasing its log entry, so the caller must not use it afterwards.
void RowSet::dropChange(Change* ch) {
    ch->rec->change = nullptr;
    ch->rec->touched.clear();
    ch->rec->original.clear();
    // Searched from the end: undoing and dropping recent changes is the common case.
    auto it = std::find_if(log_.rbegin(), log_.rend(), [ch](const auto& p) { return p.get() == ch; });
    // std::next(it).base() is the forward iterator to the very element that the reverse iterator
    // it refers to; it.base() would be the one after it.
    if (it != log_.rend()) log_.erase(std::next(it).base());
}

// Reverses one logged change in memory and drops its entry. The row is held in a local copy
// because dropChange() destroys ch.
void RowSet::undo(Change* ch) {
    std::shared_ptr<Rec> rec = ch->rec;
    switch (ch->kind) {
        case ChangeKind::Insert: {
            indexRemove(rec.get());
            ensurePositions();
            const size_t at = rec->pos;
            if (at < rows_.size() && rows_[at] == rec) {
                rows_.erase(rows_.begin() + std::ptrdiff_t(at));
                renumber(at);
            }
            break;
        }
        case ChangeKind::Update:
            indexRemove(rec.get());
            rec->values = rec->original;
            indexAdd(rec.get());
            break;
        case ChangeKind::Delete: {
            rec->values = rec->original;
            // Clamped because the set may have become shorter since the row was deleted.
            const size_t at = std::min(rec->pos, rows_.size());
            rows_.insert(rows_.begin() + std::ptrdiff_t(at), rec);
            renumber(at);
            indexAdd(rec.get());
            break;
        }
    }
    dropChange(ch);
    if (cur_ >= rows_.size()) cur_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = bof_ = rows_.empty();
}

void RowSet::cancelUpdates() {
    checkOpen();
    cancel();
    while (!log_.empty()) undo(log_.back().get());
}

// Builds and runs the statement for one change. Parameters must be pushed in the order of their
// marks: for an update the SET values first, then those of the WHERE clause. Errors are raised to
// apply(), which decides what follows.
void RowSet::applyOne(Transaction& tx, Change& ch, std::vector<std::pair<QString, std::unique_ptr<Statement>>>& cache) {
    Rec& rec = *ch.rec;
    QString sql;
    Params params;
    std::vector<int> back;  // columns the statement returns, to refresh the row in memory
    auto whereKey = [&](const std::vector<Value>& vals) {
        // By the key; a table without one is matched on every stored column it had (blobs aside),
        // as the platform's providers do by default.
        std::vector<int> where = meta_->keyCols;
        if (where.empty()) {
            for (int c = 0; c < cols_->size(); ++c)
                if (meta_->writable[size_t(c)] && cols_->at(c).sqlType != SQL_BLOB) where.push_back(c);
        }
        if (where.empty())
            throw DbError(QStringLiteral("%1: table %2 has no key to update or delete by").arg(name_, meta_->table));
        QStringList parts;
        for (int c : where) {
            const Value& v = vals[size_t(c)];
            const QString col = quoted(cols_->at(c).field.isEmpty() ? cols_->at(c).name : cols_->at(c).field);
            // In SQL a comparison with NULL is not true, so "= ?" would never match such a row.
            if (v.isNull()) {
                parts << col + QStringLiteral(" IS NULL");
            } else {
                parts << col + QStringLiteral(" = ?");
                params.push_back(v);
            }
        }
        return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    };
    auto colName = [&](size_t i) {
        const Column& c = cols_->at(int(i));
        return quoted(c.field.isEmpty() ? c.name : c.field);
    };
    // The row as the database stored it (defaults, triggers, generated keys) comes back with it.
    auto returning = [&] {
        QStringList r;
        for (size_t i = 0; i < rec.values.size(); ++i) {
            if (!meta_->writable[i]) continue;
            r << colName(i);
            back.push_back(int(i));
        }
        return r.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + r.join(QStringLiteral(", "));
    };
    switch (ch.kind) {
        case ChangeKind::Insert: {
            QStringList names, marks;
            for (size_t i = 0; i < rec.values.size(); ++i) {
                // Columns nobody assigned are left out so that the database can apply its
                // defaults.
                if (!meta_->writable[i] || !rec.touched[i]) continue;
                names << colName(i);
                marks << QStringLiteral("?");
                params.push_back(rec.values[i]);
            }
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(meta_->table))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(quoted(meta_->table), names.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", ")));
            sql += returning();
            break;
        }
        case ChangeKind::Update: {
            QStringList sets;
            for (size_t i = 0; i < rec.values.size(); ++i) {
                if (!meta_->writable[i] || !rec.touched[i]) continue;
                sets << colName(i) + QStringLiteral(" = ?");
                params.push_back(rec.values[i]);
            }
            // Returning normally makes apply() treat the change as done and take it out of the
            // log.
            if (sets.isEmpty()) return;  // only calculated or joined columns changed
            sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(meta_->table), sets.join(QStringLiteral(", ")));
            // Uses the original values, so a row whose key was itself edited is still found under
            // its old key.
            sql += whereKey(rec.original);
            if (!meta_->keyCols.empty()) sql += returning();  // by key: one row at most
            break;
        }
        case ChangeKind::Delete:
            sql = QStringLiteral("DELETE FROM %1").arg(quoted(meta_->table));
            sql += whereKey(rec.original);
            break;
    }
    Statement* st = nullptr;
    // Statements are reused by their text, so many updates of the same columns are prepared once.
    // A null in the WHERE clause changes the text and needs a statement of its own.
    for (auto& [text, s] : cache)
        if (text == sql) st = s.get();
    if (!st) {
        cache.emplace_back(sql, std::make_unique<Statement>(tx, sql, name_));
        st = cache.back().second.get();
    }
    st->bindAll(params);
    const std::int64_t n = st->execute();
    // No row matched: it was deleted, or the values it is looked up by have changed since it was
    // read.
    if (ch.kind != ChangeKind::Insert && n == 0) throw DatasetError::recordDeleted();
    if (!back.empty()) {
        const Row& out = st->row();
        // The returned values may include a newly generated key, so the row is taken out of the
        // index and added again under its new key.
        indexRemove(&rec);
        for (size_t k = 0; k < back.size(); ++k) rec.values[size_t(back[k])] = out.value(int(k));
        indexAdd(&rec);
    }
}

// Sends the logged changes in log order and returns how many failed. It neither commits nor rolls
// back tx; that is left to the caller. Failed changes stay in the log for another attempt unless
// the handler answers Cancel.
int RowSet::apply(Transaction& tx, int maxErrors) {
    checkOpen();
    if (state_ == RowSetState::Edit || state_ == RowSetState::Insert) post();
    if (log_.empty()) return 0;
    ensureMeta();
    if (meta_->table.isEmpty()) throw DbError(QStringLiteral("%1: the rows do not come from one table").arg(name_));
    std::vector<std::pair<QString, std::unique_ptr<Statement>>> cache;
    // A separate list, because undo() erases from log_ during the loop; the entries are heap
    // objects, so the remaining pointers stay valid.
    std::vector<Change*> pending;
    for (auto& c : log_) pending.push_back(c.get());
    // Applied changes are taken out of the log in one pass when this returns, however it returns.
    struct Compact {
        std::vector<std::unique_ptr<Change>>& log;
        ~Compact() {
            log.erase(std::remove_if(log.begin(), log.end(), [](const auto& c) { return !c->rec; }), log.end());
        }
    } compact{log_};
    int failed = 0;
    for (Change* ch : pending) {
        // Without a handler a failed change is skipped and the loop goes on, within maxErrors.
        ApplyAction action = ApplyAction::Skip;
        const ChangeKind kind = ch->kind;
        try {
            applyOne(tx, *ch, cache);
            // applied: the row is now as the database holds it; the log is compacted once at the end
            ch->rec->change = nullptr;
            ch->rec->touched.clear();
            ch->rec->original.clear();
            // Marks the entry for removal by Compact. Erasing each entry here instead would shift
            // the rest of the log every time.
            ch->rec.reset();
            continue;
        } catch (const EngineError& e) {
            ++failed;
            if (e.isLockConflict()) {
                // The handler receives the dataset's record-locked error in place of the engine's
                // own.
                const DatasetError locked = DatasetError::recordLocked(e);
                if (onApplyError) action = onApplyError(*this, locked, kind);
            } else if (onApplyError) {
                action = onApplyError(*this, e, kind);
            }
        } catch (const DbError& e) {
            ++failed;
            if (onApplyError) action = onApplyError(*this, e, kind);
        }
        if (action == ApplyAction::Cancel) undo(ch);
        if (action == ApplyAction::Abort) break;
        // maxErrors is the number of failures tolerated: 0 stops at the first, 2 at the third, and
        // a negative value never stops.
        if (maxErrors >= 0 && failed > maxErrors) break;
    }
    return failed;
}

}  // namespace zovran::db
