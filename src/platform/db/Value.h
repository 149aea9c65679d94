#pragma once
// One value going to or coming from the database: a bound parameter, a column of a fetched row or
// a field of a RowSet. Money is a Decimal with the column's scale; it never passes through double.
//
// Conversions (toInt, toDecimal, ...) follow the data-access layer's rules: a null reads as 0,
// empty text, an invalid date; text that is not a number raises ConvertError; a kind that cannot
// become the asked one (a date read as a number) raises TypeMismatch, which Row/RowSet turn into
// the "Field 'X' is not of the expected type" text with their dataset and field names.
#include "platform/text/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

namespace zovran::db {

// Thrown by Value conversions between incompatible kinds (caught and re-raised by Row/RowSet).
struct TypeMismatch {};

class Value {
public:
    enum class Kind { Null, Bool, Int32, Int64, Decimal, Text, Date, Time, DateTime, Double, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(std::int32_t(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(unsigned v) : v_(std::int64_t(v)) {}
    Value(unsigned long v) : v_(std::int64_t(v)) {}
    Value(unsigned long long v) : v_(std::int64_t(v)) {}
    Value(const zovran::Decimal& v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDate& v) : v_(v) {}
    Value(const QTime& v) : v_(v) {}
    Value(const QDateTime& v) : v_(v) {}
    Value(double v) : v_(v) {}
    // Binary data (a BLOB of a sub-type other than text).
    Value(const QByteArray& v) : v_(v) {}

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Text form: numbers with '.', Decimal with its scale ("12.50"), dates "yyyy-MM-dd",
    // times "hh:mm:ss[.zzz]", timestamps "yyyy-MM-dd hh:mm:ss[.zzz]", booleans "True"/"False",
    // blobs decoded as Latin-1. Null is empty text. CHAR padding is kept.
    QString toString() const;
    // toString without trailing blanks (CHAR padding).
    QString toTrimmed() const;
    bool toBool() const;
    std::int32_t toInt() const;  // throws ConvertError when out of the 32-bit range
    std::int64_t toInt64() const;
    zovran::Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;

    // Same kind and value (Decimal compared by value, 1.50 == 1.5). Null equals only null.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // Direct access for code that switches on kind().
    template <typename T>
    const T& get() const {
        return std::get<T>(v_);
    }

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, zovran::Decimal, QString, QDate, QTime, QDateTime,
                 double, QByteArray>
        v_;
};

}  // namespace zovran::db
