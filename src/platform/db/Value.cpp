/*
 * Converts the variant held by a Value to the type a caller asks for. The number, boolean, date
 * and time conversions switch on kind(): null gives the type's empty value, related kinds convert
 * directly, and text is trimmed and parsed. Text that cannot be parsed raises ConvertError
 * carrying the untrimmed original, and an unrelated kind raises TypeMismatch. Some conversions
 * build on others, toInt on toInt64 and toBool on toDecimal, so a change in one reaches the other.
 */
#include "platform/db/Value.h"

#include "platform/db/Errors.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace zovran::db {

namespace {

// Milliseconds appear only when they are not zero: 10:05:00, but 10:05:00.250.
QString timeText(const QTime& t) {
    return t.msec() ? t.toString(QStringLiteral("hh:mm:ss.zzz")) : t.toString(QStringLiteral("hh:mm:ss"));
}

QDate parseDate(const QString& s) {
    // The first format that fits wins, and in the slashed and dotted forms the day comes before
    // the month: 03/04/2024 is 3 April. The last format takes days and months without a leading
    // zero.
    for (const char* f : {"yyyy-MM-dd", "dd/MM/yyyy", "dd.MM.yyyy", "d/M/yyyy"}) {
        QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

QTime parseTime(const QString& s) {
    // Seconds may be missing and then count as zero, so "9:30" falls through to the last format
    // and gives 09:30:00.
    for (const char* f : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"}) {
        QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid()) return t;
    }
    return {};
}

// Accepts a blank or a T between date and time by turning the T into a blank and splitting at the
// first one. A date alone becomes midnight of that day.
QDateTime parseDateTime(const QString& s) {
    QString t = s.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const qsizetype sp = t.indexOf(QLatin1Char(' '));
    if (sp < 0) {
        QDate d = parseDate(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    QDate d = parseDate(t.left(sp));
    QTime tm = parseTime(t.mid(sp + 1).trimmed());
    // Both halves must parse; a good date with a bad time is refused rather than read as midnight.
    if (!d.isValid() || !tm.isValid()) return {};
    return QDateTime(d, tm);
}

}  // namespace

QString Value::toString() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Int32:
            return QString::number(get<std::int32_t>());
        case Kind::Int64:
            return QString::number(get<std::int64_t>());
        case Kind::Decimal:
            return get<zovran::Decimal>().toString();
        case Kind::Text:
            return get<QString>();
        case Kind::Date:
            return get<QDate>().toString(QStringLiteral("yyyy-MM-dd"));
        case Kind::Time:
            return timeText(get<QTime>());
        case Kind::DateTime: {
            const QDateTime& dt = get<QDateTime>();
            return dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + timeText(dt.time());
        }
        case Kind::Double:
            // Fifteen significant digits keep the noise of binary fractions out of the text: 0.1
            // prints as 0.1, not 0.10000000000000001.
            return QString::number(get<double>(), 'g', 15);
        case Kind::Blob:
            return QString::fromLatin1(get<QByteArray>());
    }
    return {};
}

QString Value::toTrimmed() const {
    QString s = toString();
    // Only blanks at the end go; leading blanks and other white space stay.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Null:
            return false;
        case Kind::Bool:
            return get<bool>();
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Decimal:
        case Kind::Double:
            // The sign settles it: -2 and 0.50 are true, 0.00 is false.
            return toDecimal().sign() != 0;
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")) return true;
            // Empty text counts as false, but other words and numbers, such as "yes" or "2", raise
            // ConvertError.
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0") || s.isEmpty())
                return false;
            throw ConvertError::notBoolean(get<QString>());
        }
        default:
            throw TypeMismatch{};
    }
}

std::int64_t Value::toInt64() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return get<bool>() ? 1 : 0;
        case Kind::Int32:
            return get<std::int32_t>();
        case Kind::Int64:
            return get<std::int64_t>();
        case Kind::Decimal:
            // At scale 0 the units are the whole number itself.
            return get<zovran::Decimal>().rescaled(0).units();
        case Kind::Double: {
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            double d = std::round(get<double>());
            // The bounds lie just inside the 64-bit range, since casting a double outside it is
            // undefined. Writing the test as a negation also catches NaN, for which both
            // comparisons are false.
            if (!(d >= -9.2e18 && d <= 9.2e18)) throw ConvertError::notInteger(toString());
            return std::int64_t(d);
        }
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            bool ok = false;
            qlonglong v = s.toLongLong(&ok);
            if (!ok) throw ConvertError::notInteger(get<QString>());
            return v;
        }
        default:
            throw TypeMismatch{};
    }
}

std::int32_t Value::toInt() const {
    const std::int64_t v = toInt64();
    // Checked before narrowing, so 2147483648 raises ConvertError instead of turning negative.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw ConvertError::notInteger(toString());
    return std::int32_t(v);
}

zovran::Decimal Value::toDecimal() const {
    switch (kind()) {
        case Kind::Null:
            return zovran::Decimal();
        case Kind::Bool:
            return zovran::Decimal::fromInt(get<bool>() ? 1 : 0);
        case Kind::Int32:
            return zovran::Decimal::fromInt(get<std::int32_t>());
        case Kind::Int64:
            return zovran::Decimal::fromInt(get<std::int64_t>());
        case Kind::Decimal:
            return get<zovran::Decimal>();
        case Kind::Double:
            // A double from outside (FLOAT/DOUBLE PRECISION column): its shortest text, at most 6 places.
            try {
                return zovran::Decimal::fromDouble(get<double>(), 6);
            } catch (const zovran::DecimalError&) {
                // Translated so that callers meet the same error type for a double as for bad
                // text.
                throw ConvertError::notFloat(toString());
            }
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.isEmpty()) return zovran::Decimal();
            if (auto d = zovran::Decimal::tryParse(s)) return *d;
            throw ConvertError::notFloat(get<QString>());
        }
        default:
            throw TypeMismatch{};
    }
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Null:
            return 0.0;
        case Kind::Double:
            return get<double>();
        case Kind::Decimal:
            return get<zovran::Decimal>().toDouble();
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.isEmpty()) return 0.0;
            bool ok = false;
            // The C locale fixes the point as decimal sign, whatever the user's settings are.
            double d = QLocale::c().toDouble(s, &ok);
            if (!ok) throw ConvertError::notFloat(get<QString>());
            return d;
        }
        case Kind::Bool:
        case Kind::Int32:
        case Kind::Int64:
            // Integers beyond 2^53 can lose their last digits in a double.
            return double(toInt64());
        default:
            throw TypeMismatch{};
    }
}

QDate Value::toDate() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Date:
            return get<QDate>();
        case Kind::DateTime:
            return get<QDateTime>().date();
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.isEmpty()) return {};
            // A plain date is tried first, then a full timestamp whose time is dropped:
            // "2024-05-01 08:30" gives 2024-05-01.
            QDate d = parseDate(s);
            if (!d.isValid()) {
                QDateTime dt = parseDateTime(s);
                if (!dt.isValid()) throw ConvertError::notDate(get<QString>());
                d = dt.date();
            }
            return d;
        }
        default:
            throw TypeMismatch{};
    }
}

QTime Value::toTime() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Time:
            return get<QTime>();
        case Kind::DateTime:
            return get<QDateTime>().time();
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.isEmpty()) return {};
            // Text must hold a time alone. A timestamp written as text raises ConvertError,
            // although a DateTime value gives its time part.
            QTime t = parseTime(s);
            if (!t.isValid()) throw ConvertError::notTime(get<QString>());
            return t;
        }
        default:
            throw TypeMismatch{};
    }
}

QDateTime Value::toDateTime() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::DateTime:
            return get<QDateTime>();
        case Kind::Date:
            return QDateTime(get<QDate>(), QTime(0, 0));
        case Kind::Text: {
            const QString s = get<QString>().trimmed();
            if (s.isEmpty()) return {};
            QDateTime dt = parseDateTime(s);
            if (!dt.isValid()) throw ConvertError::notDateTime(get<QString>());
            return dt;
        }
        default:
            throw TypeMismatch{};
    }
}

QByteArray Value::toBlob() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Blob:
            return get<QByteArray>();
        case Kind::Text:
            return get<QString>().toUtf8();
        default:
            throw TypeMismatch{};
    }
}

// No conversion takes place between kinds: Int32 5 differs from Int64 5 and from the text "5".
// Convert both sides first to compare across kinds.
bool Value::operator==(const Value& o) const {
    if (kind() != o.kind()) return false;
    return v_ == o.v_;
}

}  // namespace zovran::db
