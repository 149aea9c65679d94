/*
 * Finds the columns of a row by name or index and reads its values with typed getters. A Row keeps
 * one value per column and shares the ColumnSet that describes them. Its lookups hand out a Field,
 * whose getters forward to the value and turn a type mismatch into an error naming the dataset and
 * the field.
 */
#include "platform/db/Row.h"

#include "platform/db/Errors.h"

#include <ibase.h>

namespace zovran::db {

bool Column::isText() const {
    // Among blobs only subtype 1 is text. The types are compared exactly, so a code with
    // Firebird's nullable bit set (449 for SQL_VARYING, 448) would not match.
    return sqlType == SQL_TEXT || sqlType == SQL_VARYING || (sqlType == SQL_BLOB && subType == 1);
}

ColumnSet::ColumnSet(QString datasetName, std::vector<Column> columns)
    : datasetName_(std::move(datasetName)), columns_(std::move(columns)) {}

int ColumnSet::indexOf(const QString& name) const {
    // The first match wins: with columns ID, NAME, ID the name "id" gives 0, and the last column
    // can be reached only by index.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int ColumnSet::require(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) throw DatasetError::fieldNotFound(datasetName_, name);
    return i;
}

// Has to throw in every case, since the getters below return nothing after calling it.
void Field::wrongType() const { throw DatasetError::fieldWrongType(cols_->datasetName(), name()); }

// Only TypeMismatch is translated; other exceptions from the value, such as a ConvertError, pass
// through unchanged.
#define ZOVRAN_FIELD_GET(TYPE, FN)      \
    TYPE Field::FN() const {            \
        try {                           \
            return v_->FN();            \
        } catch (const TypeMismatch&) { \
            wrongType();                \
        }                               \
    }
ZOVRAN_FIELD_GET(QString, toString)
ZOVRAN_FIELD_GET(QString, toTrimmed)
ZOVRAN_FIELD_GET(bool, toBool)
ZOVRAN_FIELD_GET(std::int32_t, toInt)
ZOVRAN_FIELD_GET(std::int64_t, toInt64)
ZOVRAN_FIELD_GET(zovran::Decimal, toDecimal)
ZOVRAN_FIELD_GET(double, toDouble)
ZOVRAN_FIELD_GET(QDate, toDate)
ZOVRAN_FIELD_GET(QTime, toTime)
ZOVRAN_FIELD_GET(QDateTime, toDateTime)
ZOVRAN_FIELD_GET(QByteArray, toBlob)
#undef ZOVRAN_FIELD_GET

Row::Row(std::shared_ptr<const ColumnSet> columns) : cols_(std::move(columns)) {
    // Without a column set the row gets no values, so a lookup by index then fails the range check
    // before cols_ is dereferenced.
    values_.resize(size_t(cols_ ? cols_->size() : 0));
}

Field Row::field(int index) const {
    if (index < 0 || index >= int(values_.size()))
        throw DbError(QStringLiteral("%1: field index %2 out of range")
                          .arg(cols_ ? cols_->datasetName() : QStringLiteral("Query"))
                          .arg(index));
    return Field(values_[size_t(index)], *cols_, index);
}

Field Row::field(const QString& name) const {
    if (!cols_) throw DatasetError::fieldNotFound(QStringLiteral("Query"), name);
    const int i = cols_->require(name);
    return Field(values_[size_t(i)], *cols_, i);
}

const Value& Row::value(const QString& name) const {
    if (!cols_) throw DatasetError::fieldNotFound(QStringLiteral("Query"), name);
    return values_[size_t(cols_->require(name))];
}

}  // namespace zovran::db
