/*
 * Predicts, without a read, what a column returns for a value just written to it, and lists the
 * columns a table fills by itself. storedForm passes nulls through, then hands text columns to
 * asText and integer-backed ones, plain or scaled, to asInteger, while a DATE accepts only a date.
 * A doubtful conversion ends in nullopt, which tells the caller to read the row instead.
 */
#include "platform/db/StoredForm.h"

#include "platform/db/Charset.h"

#include <ibase.h>

#include <limits>

namespace zovran::db {

namespace {

// Character sets of one byte per character: NONE, ISO8859_1, WIN1252.
bool singleByte(unsigned charsetId) { return charsetId == 0 || charsetId == 21 || charsetId == 53; }

std::optional<Value> asText(const Column& c, const Value& v) {
    if (!singleByte(c.charsetId)) return std::nullopt;
    QString t;
    switch (v.kind()) {
        case Value::Kind::Text: {
            t = v.get<QString>();
            bool ascii = true;
            for (QChar ch : t)
                if (ch.unicode() >= 0x80) {
                    ascii = false;
                    break;
                }
            // Text that does not survive the round trip through 1252 has no certain stored form.
            // Pure ASCII needs no such test.
            if (!ascii) {
                const QByteArray bytes = encodeText(t, Charset::Win1252);
                if (decodeText(bytes.constData(), int(bytes.size()), Charset::Win1252) != t) return std::nullopt;
            }
            break;
        }
        case Value::Kind::Int32:
        case Value::Kind::Int64:
            t = QString::number(v.toInt64());
            break;
        default:
            return std::nullopt;
    }
    const qsizetype length = qsizetype(c.length);
    // With length 5, "ABCDE" followed by two blanks is cut to "ABCDE", but "ABCDEF" gives nullopt
    // because a real character would be lost.
    if (t.size() > length) {
        for (qsizetype i = length; i < t.size(); ++i)
            if (t[i] != u' ') return std::nullopt;  // the engine refuses it
        t.truncate(length);
    }
    if (c.sqlType == SQL_TEXT) t = t.leftJustified(length, u' ');
    return Value(t);
}

std::optional<Value> asInteger(const Column& c, const Value& v) {
    // Starts from the 64-bit range and narrows it by storage type. For a scaled column the limits
    // apply to the units, not to the number: in a SMALLINT with scale 2, 327.67 (units 32767) is
    // the largest value that fits.
    std::int64_t low = std::numeric_limits<std::int64_t>::min(), high = std::numeric_limits<std::int64_t>::max();
    if (c.sqlType == SQL_SHORT) {
        low = std::numeric_limits<std::int16_t>::min();
        high = std::numeric_limits<std::int16_t>::max();
    } else if (c.sqlType == SQL_LONG) {
        low = std::numeric_limits<std::int32_t>::min();
        high = std::numeric_limits<std::int32_t>::max();
    }
    const auto fits = [&](std::int64_t x) { return x >= low && x <= high; };
    if (c.scale > 0) {
        zovran::Decimal d;
        if (v.kind() == Value::Kind::Decimal)
            d = v.get<zovran::Decimal>();
        else if (v.kind() == Value::Kind::Int32 || v.kind() == Value::Kind::Int64)
            d = zovran::Decimal::fromInt(v.toInt64());
        else
            return std::nullopt;
        // More places than the column has would need rounding, which is left to the engine. With
        // scale 2, 1.505 gives nullopt and 1.5 becomes 1.50 with units 150.
        if (d.scale() > c.scale) return std::nullopt;
        try {
            d = d.rescaled(c.scale);
        } catch (const zovran::DecimalError&) {
            return std::nullopt;
        }
        if (!fits(d.units())) return std::nullopt;
        return Value(d);
    }
    std::int64_t x = 0;
    switch (v.kind()) {
        case Value::Kind::Int32:
        case Value::Kind::Int64:
            x = v.toInt64();
            break;
        case Value::Kind::Decimal:
            // A Decimal with places is left out even when they are zero, such as 5.00.
            if (v.get<zovran::Decimal>().scale() != 0) return std::nullopt;
            x = v.get<zovran::Decimal>().units();
            break;
        case Value::Kind::Text: {
            // Digits with an optional sign, blanks around (as the engine reads them).
            const QString t = v.get<QString>().trimmed();
            qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
            // A lone sign or blank text is no number. Up to 18 digits cannot overflow 64 bits, so
            // toLongLong below needs no success flag; leading zeros count towards the 18.
            if (i == t.size() || t.size() - i > 18) return std::nullopt;
            for (qsizetype k = i; k < t.size(); ++k)
                if (t[k] < u'0' || t[k] > u'9') return std::nullopt;
            x = t.toLongLong();
            break;
        }
        default:
            return std::nullopt;
    }
    if (!fits(x)) return std::nullopt;
    // The kind follows the column's width, which matters because Value's comparison treats Int32
    // and Int64 as different.
    return c.sqlType == SQL_INT64 ? Value(x) : Value(std::int32_t(x));
}

}  // namespace

std::optional<Value> storedForm(const Column& column, const Value& value) {
    if (value.isNull()) return value;
    switch (column.sqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            return asText(column, value);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return asInteger(column, value);
        case SQL_TYPE_DATE:
            if (value.kind() == Value::Kind::Date) return value;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

QStringList columnsFilledByTheTable(Transaction& tx, const QString& table) {
    QStringList names;
    // The table name is compared exactly, so it must be in the case the metadata holds. Field
    // names come back padded with blanks, hence the trim.
    for (const Row& r : query(tx,
                              "SELECT RF.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                              "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND "
                              "(RF.RDB$DEFAULT_SOURCE IS NOT NULL OR F.RDB$DEFAULT_SOURCE IS NOT NULL OR "
                              "F.RDB$COMPUTED_BLR IS NOT NULL)",
                              {table}))
        names << r.value(0).toTrimmed();
    return names;
}

}  // namespace zovran::db
