#pragma once
// Fetched rows and their fields.
//
// A Row holds the values of one result row and shares the column descriptions of its statement
// (resolved once, when the statement is prepared). Columns are found by name without regard to
// case (the engine reports names in upper case) or by 0-based index; a name the row lacks raises
// DatasetError "<dataset>: Field 'NAME' not found". For loops over many rows resolve the index
// once with indexOf() and read value(i).
#include "platform/db/Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace zovran::db {

struct Column {
    QString name;          // the name the row reports (the alias when the query gives one)
    QString field;         // the underlying table column ("" for an expression)
    QString relation;      // the table it comes from ("" for an expression)
    unsigned sqlType = 0;  // engine type without the null bit (SQL_TEXT, SQL_INT64, ...)
    int subType = 0;       // blob sub-type (1 = text)
    int scale = 0;         // decimal places of a NUMERIC/DECIMAL (>= 0)
    unsigned length = 0;   // size in bytes of the engine's value
    unsigned charsetId = 0;
    bool nullable = true;

    bool isText() const;  // CHAR, VARCHAR, BLOB SUB_TYPE TEXT
    bool isScaled() const { return scale > 0; }
};

class ColumnSet {
public:
    ColumnSet() = default;
    ColumnSet(QString datasetName, std::vector<Column> columns);
    const QString& datasetName() const { return datasetName_; }
    int size() const { return int(columns_.size()); }
    const Column& at(int i) const { return columns_[size_t(i)]; }
    const std::vector<Column>& all() const { return columns_; }
    // -1 when absent (case-insensitive).
    int indexOf(const QString& name) const;
    // Raises "<dataset>: Field 'NAME' not found" when absent.
    int require(const QString& name) const;

private:
    QString datasetName_;
    std::vector<Column> columns_;
};

// A typed view of one value of a row (or of a RowSet's current record).
class Field {
public:
    Field(const Value& value, const ColumnSet& columns, int index) : v_(&value), cols_(&columns), i_(index) {}

    const QString& name() const { return cols_->at(i_).name; }
    const Column& column() const { return cols_->at(i_); }
    const Value& value() const { return *v_; }
    bool isNull() const { return v_->isNull(); }
    QString toString() const;
    QString toTrimmed() const;
    bool toBool() const;
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    zovran::Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;

private:
    [[noreturn]] void wrongType() const;
    const Value* v_;
    const ColumnSet* cols_;
    int i_;
};

class Row {
public:
    Row() = default;
    explicit Row(std::shared_ptr<const ColumnSet> columns);

    const ColumnSet& columns() const { return *cols_; }
    std::shared_ptr<const ColumnSet> sharedColumns() const { return cols_; }
    int size() const { return int(values_.size()); }
    int indexOf(const QString& name) const { return cols_ ? cols_->indexOf(name) : -1; }
    bool has(const QString& name) const { return indexOf(name) >= 0; }

    Field field(int index) const;
    Field field(const QString& name) const;
    Field operator[](int index) const { return field(index); }
    Field operator[](const QString& name) const { return field(name); }
    Field operator[](const char* name) const { return field(QString::fromUtf8(name)); }
    // Unchecked: for loops that resolved the index with indexOf().
    const Value& value(int index) const { return values_[size_t(index)]; }
    const Value& value(const QString& name) const;

    // Filled by the statement that fetches into it.
    std::vector<Value>& values() { return values_; }
    const std::vector<Value>& values() const { return values_; }

private:
    std::shared_ptr<const ColumnSet> cols_;
    std::vector<Value> values_;
};

}  // namespace zovran::db
