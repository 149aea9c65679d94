#pragma once
// RowSet: rows of a query held in memory, edited there and sent back as a change log.
//
//   RowSet rs("CdsEntidade");
//   rs.open(cn, "SELECT * FROM TABEMPRESA ORDER BY EMPRESA");
//   if (rs.locate({5})) { rs.edit(); rs.setValue("CODZOVRAN", 12); rs.post(); }
//   Transaction tx(cn); int failed = rs.apply(tx); tx.commit();
//
// The table is the one the selected columns come from (or setTable()); the key is the table's
// primary key read from the database's metadata (or setKeyFields()); a table without a key has its
// updates and deletes matched on every stored column (blobs aside). Key lookups go through a hash
// index on the key. The change log keeps, in the order of first change: inserts (the columns
// given a value), updates (only the changed columns, WHERE by the original key values) and
// deletes (WHERE by the original key). apply() sends them as bound statements inside the given
// transaction; each failure goes to onApplyError, which says skip (keep it in the log), cancel
// (undo it in memory) or abort; apply returns the number of failed changes.
//
// Error texts raised here are listed in Errors.h.
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Row.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zovran::db {

enum class RowSetState { Inactive, Browse, Edit, Insert };

enum class ChangeKind { Insert, Update, Delete };

enum class ApplyAction {
    Skip,    // leave the change in the log and go on
    Cancel,  // undo the change in memory (a deleted row comes back) and go on
    Abort    // stop applying; what was applied stays applied
};

enum class PostAction {
    Fail,  // post raises the error (the default)
    Abort  // post returns false quietly; the row stays in edit/insert
};

class RowSet {
public:
    explicit RowSet(QString name = "RowSet");
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    const QString& name() const { return name_; }
    int tag = 0;  // free for callers (1: batch several posts, apply once)

    // Set before open() to override what is read from the query and the metadata.
    void setTable(const QString& table);
    void setKeyFields(const QStringList& fields);
    QString table() const;
    QStringList keyFields() const;  // reads the primary key on first use when not set
    // Turns the NOT NULL check of post() off or on for one column.
    void setRequired(const QString& field, bool required);
    // Whether apply() writes a column (by default: the columns of the table; expressions and
    // columns of joined tables are never written).
    void setWritable(const QString& field, bool writable);

    // Loads every row of the SELECT. With a connection, a read-committed transaction of its own.
    void open(Transaction& tx, const QString& selectSql, const Params& params = {});
    void open(Connection& cn, const QString& selectSql, const Params& params = {});
    // Empties the row set and the change log (un-applied changes are lost).
    void close();
    bool isOpen() const { return state_ != RowSetState::Inactive; }
    RowSetState state() const { return state_; }

    // Navigation; recNo is 1-based (0 when empty).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    // Moves to the row with these key values (in keyFields() order). O(1) through the key index.
    bool locate(const Params& keyValues);

    // Fields of the current record (the edit buffer while editing/inserting).
    const ColumnSet& columns() const;
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }
    Field operator[](const char* name) const { return field(QString::fromUtf8(name)); }
    const Value& value(const QString& name) const;

    // Editing.
    void edit();
    void append();  // new row at the end
    void insert();  // new row before the current one
    // The value is converted to the column's kind (text to number, ...); ConvertError on bad
    // text, DatasetError when out of the column's range or not editing.
    void setValue(const QString& field, const Value& value);
    bool post();  // false only when onPostError said Abort
    void cancel();
    void remove();  // deletes the current row

    // The change log.
    int changeCount() const;
    int apply(Transaction& tx, int maxErrors = -1);  // returns the number of failed changes
    void cancelUpdates();                            // undoes every un-applied change in memory

    // Hooks (all optional).
    std::function<void(RowSet&)> afterOpen;
    std::function<void(RowSet&)> beforeClose;
    std::function<void(RowSet&)> afterClose;
    std::function<void(RowSet&)> afterInsert;  // after append()/insert(); may cancel()
    std::function<void(RowSet&)> beforePost;   // may throw to stop the post
    std::function<void(RowSet&)> afterPost;
    std::function<PostAction(RowSet&, const DbError&)> onPostError;
    std::function<ApplyAction(RowSet&, const DbError&, ChangeKind)> onApplyError;

private:
    struct Rec;
    struct Change;
    struct Meta;
    void checkOpen() const;
    void checkBrowseMode();
    void ensureMeta();
    void ensureIndex();
    Value coerce(int col, const Value& v) const;
    QString keyOf(const std::vector<Value>& values) const;
    void indexAdd(Rec* rec);
    void indexRemove(Rec* rec);
    const std::vector<Value>& currentValues() const;
    void renumber(size_t from);
    void ensurePositions();
    void undo(Change* ch);
    void dropChange(Change* ch);
    void applyOne(Transaction& tx, Change& ch, std::vector<std::pair<QString, std::unique_ptr<Statement>>>& cache);

    QString name_;
    RowSetState state_ = RowSetState::Inactive;
    std::shared_ptr<detail::ConnectionImpl> conn_;
    std::shared_ptr<const ColumnSet> cols_;
    std::vector<std::shared_ptr<Rec>> rows_;
    size_t cur_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<Value> buffer_;
    std::vector<Value> nulls_;
    std::vector<bool> assigned_;
    std::shared_ptr<Rec> editing_;
    bool insertAtEnd_ = true;
    std::vector<std::unique_ptr<Change>> log_;
    std::unique_ptr<Meta> meta_;
    bool indexBuilt_ = false;
    size_t renumberFrom_ = static_cast<size_t>(-1);
    QString userTable_;
    QStringList userKeys_;
    QStringList requiredOff_, requiredOn_, writableOff_, writableOn_;
};

// A value made the column's type as a dataset field assignment makes it: text into a number
// column read with '.' as the decimal point (exactly, into a Decimal of the column's scale), a
// number outside the column's stored range refused. Raises the DatasetError texts of setValue.
Value coerceToColumn(const Column& column, const Value& value, const QString& datasetName);

}  // namespace zovran::db
