// Number and date texts as the suite's programs write and read them; the Windows-1252 codec.
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::text;

namespace {

// Runs tables of cases through the number, date and code page functions, comparing what comes back
// with an exact text or value. The formatting tests turn doubles, Decimals and dates into text.
// The parsing tests go the other way and pair two forms of a function: the try form answers an
// empty optional, the plain one throws ConvertError with the refused text quoted in its message.
// Rows are checked with EXPECT, so a wrong row does not hide the later ones, and the streamed
// pattern or value tells which one failed.
TEST(FormatFloat, PatternsUnderTheProgramSettings) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // Rounding comes before the choice of the section and the sign: -0.001 under "#,0.00;(#,0.00)"
    // becomes zero first and so gets "0.00", without parentheses. A percent sign is copied without
    // scaling, so 12.345 gives "12.35%" and not "1234.50%". "#" writes no digit for a zero, hence
    // the empty text.
    const Case cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"0.00", -0.5, "-0.50"},
        {"0.00", 0, "0.00"},
        {"0.00", -0.004, "0.00"},  // rounds to zero: no minus
        {"0.00", 0.005, "0.01"},   // half away from zero
        {"0.00", -0.005, "-0.01"},
        {"0.00", 2.675, "2.67"},  // held below the half on 18 digits
        {"0.00", 1.005, "1.00"},
        {"0.00", 0.125, "0.13"},  // exact half in binary
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 999.999, "1,000.00"},
        {"#,##0.00", 0.1, "0.10"},
        {"#,0.00;-#,0.00", -1234567.891, "-1,234,567.89"},
        {"#,0.00;(#,0.00)", -1234.5, "(1,234.50)"},
        {"#,0.00;(#,0.00)", 1234.5, "1,234.50"},
        {"#,0.00;(#,0.00)", -0.001, "0.00"},
        {"000", 7, "007"},
        {"000", 1234, "1234"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"0.0#", 2, "2.0"},
        {"#", 0, ""},
        {"0.00;-0.00;\"zero\"", 0, "zero"},
        {"\"R$ \"#,##0.00", 1500, "R$ 1,500.00"},
        {"0.00%", 12.345, "12.35%"},
        {"0.0000", 123456789.12345678, "123456789.1235"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value;
}

TEST(FormatFloat, DecimalsAreExactAndSeparatorsChosen) {
    struct Case {
        const char* pattern;
        Decimal value;
        const char* expected;
    };
    // A Decimal is built from its digits and its scale: (26750, 4) is 2.6750. It has no binary
    // error, so it rounds to 2.68 where the double 2.675 gives 2.67. -0.0050 is an exact half and
    // goes to -0.01, while -0.0049 becomes zero and loses its minus.
    const Case cases[] = {
        {"0.00", Decimal(26750, 4), "2.68"},  // exact: the half goes up
        {"0.00", Decimal(-12345, 4), "-1.23"},
        {"0.00", Decimal(-50, 4), "-0.01"},
        {"0.00", Decimal(-49, 4), "0.00"},
        {"#,0.00;-#,0.00", Decimal(12345678910LL, 4), "1,234,567.89"},
        {"#,0.00;-#,0.00", Decimal(-12345000, 4), "-1,234.50"},
        {"0", Decimal(0, 2), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value.toString().toStdString();
    // The settings change only what is written. In the pattern the comma and the point keep their
    // roles, so "#,##0.00" still asks for grouping and two decimals.
    FormatSettings br;
    br.decimalSeparator = u',';
    br.thousandSeparator = u'.';
    EXPECT_EQ(formatFloat("#,##0.00", Decimal(123456789, 2), br), "1.234.567,89");
    EXPECT_EQ(formatFloat("0.00", 1.5, br), "1,50");
}

TEST(FormatDateTime, Patterns) {
    // A Saturday, with one-digit day, month, hour, minute and second, so that padded and unpadded
    // patterns give different texts; the 12 milliseconds must come out as "012".
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 4, 12));
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", "07/03/2026"},
        {"yyyy-mm-dd", "2026-03-07"},
        {"hh:nn:ss", "09:05:04"},
        {"hh:mm:ss", "09:05:04"},  // m after h is the minute
        {"dd/mm/yyyy hh:nn:ss", "07/03/2026 09:05:04"},
        {"mm", "03"},
        {"yyyy", "2026"},
        {"yy", "26"},
        {"d/m/yy", "7/3/26"},
        {"DD.MM.YYYY", "07.03.2026"},
        {"dd 'de' mmmm", "07 de março"},
        {"ddd", "sáb"},
        {"h:n:s.zzz", "9:5:4.012"},
        {"hh am/pm", "09 am"},
        {"c", "07/03/2026 09:05:04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.pattern), t), QString::fromUtf8(c.expected)) << c.pattern;
    // With a date alone, "c" leaves the time out; the QDateTime in the table gets both parts.
    EXPECT_EQ(formatDateTime("c", QDate(2026, 12, 31)), "31/12/2026");
}

TEST(StrToFloat, AcceptedAndRefusedTexts) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks around the number are accepted, and so is a missing digit on one side of the point,
    // but not on both. A comma is refused in either role, as decimal mark ("1,5") and as thousands
    // mark ("1,234.5").
    const Case cases[] = {
        {"1.5", true, 1.5},  {" -2.25 ", true, -2.25}, {"+3", true, 3},   {".5", true, 0.5},     {"5.", true, 5},
        {"1e3", true, 1000}, {"1.5E-2", true, 0.015},  {"1,5", false, 0}, {"1,234.5", false, 0}, {"", false, 0},
        {"abc", false, 0},   {"1.2.3", false, 0},      {"-", false, 0},   {"1e", false, 0},      {".", false, 0},
    };
    for (const auto& c : cases) {
        auto v = tryStrToFloat(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // EXPECT_EQ goes on after a failure, so v is tested again before it is dereferenced; a
        // text wrongly refused is reported without reading an empty optional.
        if (c.ok && v) EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    try {
        strToFloat("abc");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
    // The text is rounded to the scale asked for: 1234.56789 at 4 decimals is 1234.5679, digits
    // 12345679. A half goes away from zero here too, so -0.00005 becomes -0.0001.
    EXPECT_EQ(strToDecimal("1234.56789", 4), Decimal(12345679, 4));
    EXPECT_EQ(strToDecimal("-0.00005", 4), Decimal(-1, 4));
    EXPECT_THROW(strToDecimal("1,5"), ConvertError);
}

TEST(StrToInt, AcceptedAndRefusedTexts) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Both hexadecimal prefixes are read: $1F is 16 + 15 = 31. The two long numbers stand at the
    // edges of a 32-bit int: INT_MIN is accepted, and one above INT_MAX is refused instead of
    // wrapping round.
    const Case cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"$1F", 31},
        {"0x10", 16},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tryStrToInt(c.text), c.value) << c.text;
    try {
        // The message quotes the text as it was given, leading blank included, although the parser
        // itself accepts blanks around a number.
        strToInt(" 12a");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "' 12a' is not a valid integer value");
    }
}

TEST(StrToDate, DayMonthYear) {
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* text;
        QDate expected;
    };
    // A null QDate marks a refused text. Days are checked against the month and the leap year, so
    // 29/02 passes in 2024 and fails in 2023; a text without a year takes the current one.
    const Case cases[] = {
        {"21/12/2026", QDate(2026, 12, 21)},
        {"1/2/2024", QDate(2024, 2, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"31/04/2026", QDate()},
        {"21/12", QDate(thisYear, 12, 21)},
        {"2026-12-21", QDate()},
        {"", QDate()},
        {"aa/bb/cccc", QDate()},
        {"00/01/2026", QDate()},
    };
    for (const auto& c : cases) {
        auto d = tryStrToDate(c.text);
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text;
    }
    // Two-digit years fall within 50 years of now.
    EXPECT_EQ(strToDate(QStringLiteral("1/1/%1").arg((thisYear + 10) % 100, 2, 10, QChar('0'))).year(), thisYear + 10);
    // With 2026 as the current year the text is 1/1/66. 1966 lies 60 years back, outside the
    // window, so the year is read as 2066, 40 years ahead.
    EXPECT_EQ(strToDate(QStringLiteral("1/1/%1").arg((thisYear - 60) % 100, 2, 10, QChar('0'))).year(), thisYear + 40);
    try {
        strToDate("32/01/2026");
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'32/01/2026' is not a valid date");
    }
}

TEST(UpperAscii, ChangesOnlyAToZ) {
    // The accented letters stay in lower case in the middle of upper-cased words, which a Unicode
    // upper-casing such as QString::toUpper would not give.
    EXPECT_EQ(upperAscii(QString::fromUtf8("operação não permitida, çãé áb z")),
              QString::fromUtf8("OPERAçãO NãO PERMITIDA, çãé áB Z"));
    EXPECT_EQ(upperAscii(""), "");
}

TEST(FormatGeneral, ShortestTextWhateverTheScale) {
    struct Case {
        Decimal value;
        const char* expected;
    };
    // Zeros at the end go only when they stand after the point: 12.5000 becomes "12.5", but 1000
    // at scale 0 stays whole. The last row has 18 digits, more than a double can hold, so a detour
    // through floating point would show.
    const Case exact[] = {
        {Decimal(200000, 4), "20"},
        {Decimal(125000, 4), "12.5"},
        {Decimal(0, 4), "0"},
        {Decimal(-2500, 4), "-0.25"},
        {Decimal(1000, 0), "1000"},
        {Decimal(-0, 2), "0"},
        {Decimal(123456789012345678, 2), "1234567890123456.78"},
    };
    for (const auto& c : exact) EXPECT_EQ(formatGeneral(c.value), c.expected) << c.value.toString().toStdString();
    // An empty optional is written like a zero, not as an empty text.
    EXPECT_EQ(formatGeneral(std::optional<Decimal>{}), "0");
    EXPECT_EQ(formatGeneral(std::optional<Decimal>{Decimal(35, 1)}), "3.5");

    struct CaseD {
        double value;
        const char* expected;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double and must still come out as "0.3". The literal
    // with the long row of nines is already 12.5 once compiled. Very large and very small values
    // are written without an exponent, and negative zero without its sign.
    const CaseD floats[] = {
        {20.0, "20"},
        {12.5, "12.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {12.4999999999999999, "12.5"},
        {0.1 + 0.2, "0.3"},
        {1e20, "100000000000000000000"},
        {0.000015, "0.000015"},
        {-3.75, "-3.75"},
    };
    for (const auto& c : floats) EXPECT_EQ(formatGeneral(c.value), c.expected) << c.value;
}

TEST(Cp1252, RoundTripAndReplacement) {
    // Every byte decodes and encodes back to itself (the five undefined ones included).
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
    struct Case {
        const char* utf8;
        QByteArray bytes;
    };
    // A hexadecimal escape takes in every hexadecimal digit that follows it. "\xe3o" works because
    // o is not one; before a letter from a to f the literal would have to be split.
    const Case cases[] = {
        {"São Paulo", "S\xe3o Paulo"},
        {"€ “x” – —", "\x80 \x93x\x94 \x96 \x97"},
        {"‡", "\x87"},
        {"Ω ☃ 😀", "? ? ?"},  // missing characters, a surrogate pair counted once
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeCp1252(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
    }
    EXPECT_EQ(decodeCp1252(QByteArray("\x80\x9f\xe7")), QString::fromUtf8("€Ÿç"));
}

}  // namespace
