/*
 * Turns numbers and dates into text by pattern and reads them back, using one set of separators
 * and formats. On the way out, a Decimal or double becomes two plain digit strings, and rounding,
 * section choice and grouping work on those characters instead of on binary values. On the way in,
 * a number passes one syntax check that turns its separator into a point before conversion. The
 * double, integer and date parsers come in pairs: the try form gives nullopt for bad text, the
 * other throws ConvertError quoting it. The default settings are one shared object, so set it
 * before any conversion that relies on it.
 */
#include "platform/text/Format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zovran::text {

namespace {
// A function-local static, so the settings exist on first use even during static initialisation.
// formatSettings() returns a reference to this same object, so a later setFormatSettings() shows
// through references already held.
FormatSettings& settingsRef() {
    static FormatSettings s;
    return s;
}

// A non-negative number as decimal digits: integer part without leading zeros ("" for zero)
// and the fraction digits.
struct Digits {
    // Neither part carries a sign; formatDigits receives that separately.
    QString intPart;
    QString fracPart;
};

// Cuts at the point and strips leading zeros: "007.50" gives "7" and "50", "0.5" gives "" and "5".
// Whether a zero shows before the point is then decided by intMin in render.
Digits fromPlain(QStringView plain) {
    Digits d;
    qsizetype dot = plain.indexOf(u'.');
    d.intPart = (dot < 0 ? plain : plain.left(dot)).toString();
    if (dot >= 0) d.fracPart = plain.mid(dot + 1).toString();
    qsizetype lead = 0;
    while (lead < d.intPart.size() && d.intPart[lead] == u'0') ++lead;
    d.intPart.remove(0, lead);
    return d;
}

Digits fromDecimal(const Decimal& v) {
    QString t = v.abs().toString();
    return fromPlain(t);
}

// The double on 18 significant digits, as the platform's formatting sees it.
Digits fromDouble(double v) {
    v = std::fabs(v);
    if (v == 0) return {};
    char buf[64];
    // One digit before the point and 17 after it make 18 significant digits. 1234.5 prints with
    // exponent 3, so mant is 123450000000000000 and pos is 4: four integer digits, and the other
    // 14 are the fraction.
    std::snprintf(buf, sizeof buf, "%.17e", v);
    QString s = QString::fromLatin1(buf);
    qsizetype e = s.indexOf(u'e');
    QString mant = s.left(e).remove(u'.');
    int exp = s.mid(e + 1).toInt();
    int pos = exp + 1;  // digits before the point
    Digits d;
    // Below 1 the point lies at or left of the first mantissa digit. 0.005 has exponent -3 and pos
    // -2, so two zeros go in front of the mantissa.
    if (pos <= 0) {
        d.fracPart = QString(-pos, u'0') + mant;
    } else if (pos >= mant.size()) {
        d.intPart = mant + QString(pos - mant.size(), u'0');
    } else {
        d.intPart = mant.left(pos);
        d.fracPart = mant.mid(pos);
    }
    return fromPlain(d.intPart + u'.' + d.fracPart);
}

// Rounds half away from zero to `places` fraction digits.
Digits roundTo(Digits d, int places) {
    // On both paths fracPart comes back with exactly `places` digits; render trims the zeros the
    // pattern does not require.
    if (d.fracPart.size() <= places) {
        d.fracPart += QString(places - d.fracPart.size(), u'0');
        return d;
    }
    // The first dropped digit decides alone. The digits hold a magnitude, so rounding up moves
    // away from zero for either sign.
    bool up = d.fracPart[places] >= u'5';
    d.fracPart.truncate(places);
    if (!up) return d;
    // The carry runs through both parts joined. 9.996 at two places leaves 999, which becomes 000
    // with i at -1, so a 1 goes in front and 1000 splits into "10" and "00". 0.5 at no places
    // joins to an empty text, and the same step gives 1.
    QString all = d.intPart + d.fracPart;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) all.prepend(u'1');
    d.intPart = all.left(all.size() - places);
    d.fracPart = all.right(places);
    qsizetype lead = 0;
    while (lead < d.intPart.size() && d.intPart[lead] == u'0') ++lead;
    d.intPart.remove(0, lead);
    return d;
}

bool isZero(const Digits& d) {
    for (QChar c : d.intPart)
        if (c != u'0') return false;
    for (QChar c : d.fracPart)
        if (c != u'0') return false;
    return true;
}

// One parsed section. There is no maximum for integer digits, so a large number is not cut to the
// pattern's width; fracMax is the place rounding stops at, and fracMin the fraction digits kept
// even when zero.
struct Section {
    QString prefix, suffix;
    int intMin = 0;
    int fracMin = 0, fracMax = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// The quotes stay in the pieces because parseSection still needs them; here they just keep a
// quoted semicolon from splitting. An empty pattern still yields one empty piece, which lets
// formatDigits read parts[0] unchecked.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// "#,##0.0#" gives thousands, intMin 1, fracMin 1 and fracMax 2.
Section parseSection(const QString& text) {
    Section s;
    bool point = false, seenZero = false;
    int intCount = 0;  // placeholders from the first "0" on, before the point
    QString pending;   // literals after the last placeholder so far
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            qsizetype end = text.indexOf(c, i + 1);
            QString lit = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (s.hasDigits ? pending : s.prefix) += lit;
            // i stops on the closing quote and the loop's increment steps over it. An unclosed
            // quote makes the rest of the section literal.
            i = end < 0 ? text.size() : end;
        } else if (c == u'0' || c == u'#') {
            s.hasDigits = true;
            // A placeholder after literals discards them, so text between digits does not print;
            // what follows the last placeholder becomes the suffix.
            pending.clear();
            if (point) {
                ++s.fracMax;
                // The last 0 sets the minimum, so a # before it is required too: ".#0" gives
                // fracMin 2. In the integer part the first 0 does this for what follows: "0##"
                // gives intMin 3.
                if (c == u'0') s.fracMin = s.fracMax;
            } else {
                if (c == u'0') seenZero = true;
                if (seenZero) ++intCount;
            }
        } else if (c == u'.' && !point) {
            point = true;
            // A point opens the number even with no placeholder before it, so later literals go to
            // the suffix and not the prefix.
            if (!s.hasDigits) s.hasDigits = true;
        } else if (c == u',' && !point) {
            s.thousands = true;
        } else {
            (s.hasDigits ? pending : s.prefix) += c;
        }
    }
    s.suffix = pending;
    s.intMin = intCount;
    return s;
}

QString render(const Section& sec, const Digits& d, const FormatSettings& fs) {
    QString intPart = d.intPart;
    // Padding comes before grouping so that the added zeros are grouped as well: 12 under "0,000"
    // becomes 0012 and then 0,012.
    if (intPart.size() < sec.intMin) intPart = QString(sec.intMin - intPart.size(), u'0') + intPart;
    if (sec.thousands && intPart.size() > 3) {
        // Working from the right keeps the remaining positions valid: 1234567 gets a separator at
        // 4, then at 1.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, fs.thousandSeparator);
    }
    QString frac = d.fracPart;
    while (frac.size() > sec.fracMin && frac.endsWith(u'0')) frac.chop(1);
    QString out = sec.prefix + intPart;
    // When trimming leaves no fraction, the separator is dropped with it.
    if (!frac.isEmpty()) out += fs.decimalSeparator + frac;
    return out + sec.suffix;
}

// A negative value with its own section gets no automatic minus, since that section brings its own
// marks. Without one, the positive section is used with a minus in front.
QString formatDigits(const QString& pattern, const Digits& raw, bool negative, const FormatSettings& fs) {
    QStringList parts = splitSections(pattern);
    // A missing section and an empty one count the same. With "0.00;;-" a negative value falls
    // back to the positive section, while zero prints as "-".
    auto sectionAt = [&](int i) -> std::optional<Section> {
        if (i >= parts.size() || parts[i].isEmpty()) return std::nullopt;
        return parseSection(parts[i]);
    };
    Section positive = parseSection(parts[0]);
    std::optional<Section> neg = sectionAt(1), zero = sectionAt(2);
    Section chosen = positive;
    bool sign = false;
    if (negative) {
        if (neg)
            chosen = *neg;
        else
            sign = true;
    }
    Digits d = roundTo(raw, chosen.fracMax);
    // Zero is judged after rounding, so -0.004 under "0.00" prints 0.00 without a minus. The
    // section may change here, so raw is rounded again to its width, and the digits are then
    // replaced by zeros; otherwise a wider section could show digits the first rounding had
    // dropped.
    if (isZero(d)) {
        chosen = zero ? *zero : positive;
        sign = false;
        d = roundTo(raw, chosen.fracMax);
        d = Digits{QString(), QString(d.fracPart.size(), u'0')};
    }
    return (sign ? QStringLiteral("-") : QString()) + render(chosen, d, fs);
}
}  // namespace

const FormatSettings& formatSettings() { return settingsRef(); }
void setFormatSettings(const FormatSettings& s) { settingsRef() = s; }

// what() holds the message as UTF-8, while message_ keeps the QString for callers that show it.
ConvertError::ConvertError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
ConvertError ConvertError::notFloat(const QString& t) {
    return ConvertError(u'\'' + t + QStringLiteral("' is not a valid floating point value"));
}
ConvertError ConvertError::notInteger(const QString& t) {
    return ConvertError(u'\'' + t + QStringLiteral("' is not a valid integer value"));
}
ConvertError ConvertError::notDate(const QString& t) {
    return ConvertError(u'\'' + t + QStringLiteral("' is not a valid date"));
}
ConvertError ConvertError::notDateTime(const QString& t) {
    return ConvertError(u'\'' + t + QStringLiteral("' is not a valid date and time"));
}

QString formatFloat(const QString& pattern, const Decimal& value, const FormatSettings& s) {
    return formatDigits(pattern, fromDecimal(value), value.isNegative(), s);
}

QString formatFloat(const QString& pattern, double value, const FormatSettings& s) {
    // Infinities and NaN have no digits for fromDouble to split, so they are answered first and
    // the pattern is ignored.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    return formatDigits(pattern, fromDouble(value), value < 0, s);
}

namespace {
// Drops the trailing zeros of a plain number text, and the point they leave.
QString semZerosFinais(QString t) {
    // Without this test the zeros of a whole number would go as well, and 100 would become 1.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // "-0.00" has shrunk to "-0" by now; the minus must not survive on a zero.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}
}  // namespace

QString formatGeneral(const Decimal& value) { return semZerosFinais(value.toString()); }

QString formatGeneral(const std::optional<Decimal>& value) {
    return value ? formatGeneral(*value) : QStringLiteral("0");
}

QString formatGeneral(double value) {
    // The logarithm below needs a finite value other than zero.
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    // 15 significant digits in plain notation: a NUMERIC read as a double (12.5 held as
    // 12.4999999999999) comes back as the column's own text.
    const int expoente = int(std::floor(std::log10(std::abs(value))));
    // 12.5 has exponent 1, so 13 places make 15 significant digits. From 1e15 on the count would
    // turn negative and is held at 0; very small values stop at 20 places.
    const int casas = std::clamp(14 - expoente, 0, 20);
    return semZerosFinais(QString::number(value, 'f', casas));
}

namespace {
const char* const kMonthShort[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const char* const kMonthLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Starts with Monday because QDate::dayOfWeek() returns 1 for Monday; both day tables and both
// month tables are indexed by the number minus one.
const char* const kDayShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char* const kDayLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                "sexta-feira",   "sábado",      "domingo"};

QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QChar(u'0')); }
}  // namespace

// Scans the pattern from left to right; each branch consumes its whole run and moves i past it,
// matching letters in either case. The date must be valid where the pattern asks for a day or
// month name, because the name tables are indexed straight from it.
QString formatDateTime(const QString& pattern, const QDateTime& value, const FormatSettings& fs) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    // Searched in the whole pattern beforehand, because the marker usually stands after the hour
    // it changes.
    bool hasAmPm = pattern.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        QChar c = pattern[i];
        QChar lc = c.toLower();
        auto run = [&](QChar ch) {
            qsizetype j = i;
            while (j < n && pattern[j].toLower() == ch) ++j;
            return int(j - i);
        };
        if (c == u'"' || c == u'\'') {
            qsizetype end = pattern.indexOf(c, i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // Tested before the single letters; otherwise the m of the marker would be read as a month
        // or minute.
        if (lc == u'a' && pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (lc == u'd') {
            int k = run(u'd');
            if (k == 1)
                out += QString::number(date.day());
            else if (k == 2)
                out += pad(date.day(), 2);
            else if (k == 3)
                out += QString::fromUtf8(kDayShort[date.dayOfWeek() - 1]);
            else if (k == 4)
                out += QString::fromUtf8(kDayLong[date.dayOfWeek() - 1]);
            else if (k == 5)
                out += formatDateTime(fs.shortDateFormat, value, fs);
            else
                out += formatDateTime(fs.shortDateFormat, value, fs);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'm') {
            int k = run(u'm');
            // "hh:mm" gives minutes and "dd/mm" the month. Separators, quoted text, y and z leave
            // the flag set, while d, m, n and s clear it. Three or more m give a month name even
            // after an hour.
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (k == 1)
                out += QString::number(date.month());
            else if (k == 2)
                out += pad(date.month(), 2);
            else if (k == 3)
                out += QString::fromUtf8(kMonthShort[date.month() - 1]);
            else
                out += QString::fromUtf8(kMonthLong[date.month() - 1]);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'y') {
            int k = run(u'y');
            out += k <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            i += k;
            continue;
        }
        if (lc == u'h') {
            int k = run(u'h');
            int h = time.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (hasAmPm) h = h % 12 == 0 ? 12 : h % 12;
            out += k == 1 ? QString::number(h) : pad(h, 2);
            i += k;
            afterHour = true;
            continue;
        }
        if (lc == u'n') {
            int k = run(u'n');
            out += k == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u's') {
            int k = run(u's');
            out += k == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            i += k;
            afterHour = false;
            continue;
        }
        if (lc == u'z') {
            int k = run(u'z');
            out += k < 3 ? QString::number(time.msec()) : pad(time.msec(), 3);
            i += k;
            continue;
        }
        // The short date, followed by the time unless it is exactly midnight. The settings'
        // formats are expanded by recursion here and for five or more d, so they must not contain
        // those codes themselves.
        if (lc == u'c' && run(u'c') == 1) {
            out += formatDateTime(fs.shortDateFormat, value, fs);
            if (time != QTime(0, 0)) out += u' ' + formatDateTime(fs.longTimeFormat, value, fs);
            ++i;
            continue;
        }
        if (c == u'/')
            out += fs.dateSeparator;
        else if (c == u':')
            out += fs.timeSeparator;
        else
            out += c;
        ++i;
    }
    return out;
}

QString formatDateTime(const QString& pattern, const QDate& value, const FormatSettings& s) {
    // Midnight makes the code c print the date alone.
    return formatDateTime(pattern, QDateTime(value, QTime(0, 0)), s);
}

namespace {
// Checks the text's number syntax and gives it with "." as the decimal point.
std::optional<QString> plainNumber(const QString& text, const FormatSettings& fs) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QString out;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-') out += t[i++];
    int digits = 0;
    // isDigit() also accepts digits of other scripts; the bound of 128 limits them to ASCII.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        out += t[i++];
        ++digits;
    }
    if (i < t.size() && t[i] == fs.decimalSeparator) {
        out += u'.';
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            out += t[i++];
            ++digits;
        }
    }
    // Digits on both sides are counted together, so ".5" and "5." pass, while a lone sign or
    // separator fails.
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        // Written in lower case whichever was typed; strToDecimal looks for this letter.
        out += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) out += t[i++];
        int e = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            out += t[i++];
            ++e;
        }
        if (e == 0) return std::nullopt;
    }
    // Leftover characters, such as a thousands separator or a unit, refuse the whole text.
    if (i != t.size()) return std::nullopt;
    return out;
}
}  // namespace

std::optional<double> tryStrToFloat(const QString& text, const FormatSettings& s) {
    auto p = plainNumber(text, s);
    if (!p) return std::nullopt;
    bool ok = false;
    double v = p->toDouble(&ok);
    // Text such as "1e999" passes the syntax check but does not fit a double.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double strToFloat(const QString& text, const FormatSettings& s) {
    auto v = tryStrToFloat(text, s);
    if (!v) throw ConvertError::notFloat(text);
    return *v;
}

Decimal strToDecimal(const QString& text, int scale, const FormatSettings& s) {
    auto p = plainNumber(text, s);
    if (!p) throw ConvertError::notFloat(text);
    // An exponent takes the route through double. Plain digits go to Decimal::parse and stay exact
    // until rescaled() rounds them.
    if (p->contains(u'e')) return Decimal::fromDouble(p->toDouble(), scale);
    QString t = *p;
    if (t.startsWith(u'+')) t.remove(0, 1);
    try {
        return Decimal::parse(t).rescaled(scale);
    } catch (const DecimalError&) {
        // Callers see one error type, quoting the text as it was typed and not its normalised
        // form.
        throw ConvertError::notFloat(text);
    }
}

std::optional<int> tryStrToInt(const QString& text) {
    QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        int d = (c >= '0' && c <= '9')                 ? c - '0'
                : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : -1;
        if (d < 0) return std::nullopt;
        v = v * base + d;
        // Checked after each digit, so v cannot overflow however long the text is.
        if (v > 0xFFFFFFFFLL) return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal covers the full 32-bit pattern: "$FFFFFFFF" reads as -1. A typed minus is
        // applied afterwards.
        int r = int(static_cast<unsigned int>(v));
        return negative ? -r : r;
    }
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is
    // not.
    if (negative ? v > 2147483648LL : v > 2147483647LL) return std::nullopt;
    return int(negative ? -v : v);
}

int strToInt(const QString& text) {
    auto v = tryStrToInt(text);
    if (!v) throw ConvertError::notInteger(text);
    return *v;
}

std::optional<QDate> tryStrToDate(const QString& text, const FormatSettings& fs) {
    // Order of day, month and year from the short date format.
    QString order;
    // The first appearance of each letter counts: "yyyy-mm-dd" gives "ymd".
    for (QChar c : fs.shortDateFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c)) order += c;
    }
    if (order.size() != 3) order = QStringLiteral("dmy");
    QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int values[3] = {0, 0, 0};
    int digitsOfYear = 0;
    for (int i = 0; i < parts.size(); ++i) {
        QString p = parts[i].trimmed();
        // Four digits at most, which also keeps toInt() in range.
        if (p.isEmpty() || p.size() > 4) return std::nullopt;
        for (QChar c : p)
            if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
        values[i] = p.toInt();
        // The typed length matters, not the value: "26" is a two-digit year, but "0026" is the
        // year 26.
        if (i < 3 && order[i] == u'y') digitsOfYear = int(p.size());
    }
    int day = 0, month = 0, year = 0;
    bool yearGiven = parts.size() == 3;
    // k advances past fields that are present, while i walks the order. With order "ymd" and two
    // parts 12 and 21, the year is skipped, 12 becomes the month and 21 the day.
    int k = 0;
    for (int i = 0; i < 3; ++i) {
        QChar o = order[i];
        if (o == u'y' && !yearGiven) continue;
        int v = values[k++];
        if (o == u'd')
            day = v;
        else if (o == u'm')
            month = v;
        else
            year = v;
    }
    const QDate today = QDate::currentDate();
    if (!yearGiven) {
        year = today.year();
    } else if (digitsOfYear <= 2) {
        // Two-digit years: within 50 years of the current year.
        int century = today.year() - 50;
        // If the current year is 2026, the window starts at 1976: 80 gives 1980, while 26 gives
        // 1926, which lies before the window and becomes 2026.
        int y = (century / 100) * 100 + year;
        if (y < century) y += 100;
        year = y;
    }
    QDate d(year, month, day);
    // QDate refuses days that do not exist, such as 31/02, and also 29/02 typed without a year
    // when this year is not a leap year.
    if (!d.isValid() || year < 1 || year > 9999) return std::nullopt;
    return d;
}

QDate strToDate(const QString& text, const FormatSettings& s) {
    auto d = tryStrToDate(text, s);
    if (!d) throw ConvertError::notDate(text);
    return *d;
}

QString upperAscii(const QString& text) {
    QString out = text;
    // toUpper() would change accented letters too; here "não" becomes "NãO".
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
    return out;
}

}  // namespace zovran::text
