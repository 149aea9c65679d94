#pragma once
// Number and date texts as the suite's Delphi programs write and read them.
//
// The process-wide FormatSettings stand for the platform's format variables. The program's data
// module sets decimal "." and thousands "," when it starts, and that is also the default here.
#include "platform/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>

namespace zovran::text {

struct FormatSettings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& s);

// A text that is not a valid number or date. The message is the platform's English text
// ("'abc' is not a valid floating point value"), which the error translator recognises.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message);
    const QString& message() const { return message_; }
    static ConvertError notFloat(const QString& text);
    static ConvertError notInteger(const QString& text);
    static ConvertError notDate(const QString& text);
    static ConvertError notDateTime(const QString& text);

private:
    QString message_;
};

// FormatFloat: patterns of up to three sections "positive;negative;zero" made of "0" (digit),
// "#" (optional digit), "." (the decimal separator's place), "," (thousands grouping anywhere in
// the integer part), quoted literals and plain characters before or after the digits.
// Rounding is half away from zero: a Decimal exactly; a double on its 18 significant digits
// (as the platform's extended-precision formatting sees it). A negative value whose text shows
// only zeros loses its minus.
QString formatFloat(const QString& pattern, const Decimal& value, const FormatSettings& s = formatSettings());
QString formatFloat(const QString& pattern, double value, const FormatSettings& s = formatSettings());

// A number "as text" in the court's general number form, whatever the column's scale: the
// shortest plain text of the value, '.' as the decimal separator, no grouping, no exponent, no
// trailing zeros: "20", "12.5", "-0.25", "0". A double is taken on its 15 significant digits, as
// the platform's conversion of a float to text sees it. An empty value (a null field) is "0".
QString formatGeneral(const Decimal& value);
QString formatGeneral(const std::optional<Decimal>& value);
QString formatGeneral(double value);

// FormatDateTime: d dd ddd dddd, m mm mmm mmmm (minutes when after h or before s), yy yyyy,
// h hh, n nn, s ss, z zzz, am/pm, "/" and ":" as the settings' separators, quoted literals.
QString formatDateTime(const QString& pattern, const QDateTime& value, const FormatSettings& s = formatSettings());
QString formatDateTime(const QString& pattern, const QDate& value, const FormatSettings& s = formatSettings());

// StrToFloat: blanks around allowed, optional sign, digits with the settings' decimal separator,
// optional exponent; no thousands separators. Throws ConvertError.
double strToFloat(const QString& text, const FormatSettings& s = formatSettings());
std::optional<double> tryStrToFloat(const QString& text, const FormatSettings& s = formatSettings());
// The same text read exactly as a Decimal of the given scale (half away from zero).
Decimal strToDecimal(const QString& text, int scale = 4, const FormatSettings& s = formatSettings());
// StrToInt: optional sign, decimal digits or "$"/"0x" hexadecimal, 32 bits. Throws ConvertError.
int strToInt(const QString& text);
std::optional<int> tryStrToInt(const QString& text);
// StrToDate with the short date format's order of day, month and year: "21/12/2026", "1/2/26"
// (two-digit years within 50 years of now), "21/12" (this year). Throws ConvertError.
QDate strToDate(const QString& text, const FormatSettings& s = formatSettings());
std::optional<QDate> tryStrToDate(const QString& text, const FormatSettings& s = formatSettings());

// Upper case of the letters a to z only; every other character (accented letters too) unchanged.
QString upperAscii(const QString& text);

}  // namespace zovran::text
