/*
 * Checks Decimal, an exact number held as a 64-bit integer and a count of decimal places, through
 * parsing, rounding, arithmetic and overflow. Results are mostly compared as printed text, because
 * trailing zeros are part of what must be kept.
 */
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

using zovran::Decimal;

TEST(Decimal, ParsesAndPrintsExactly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"12345678901234.56", "12345678901234.56"},
                          {"-0.01", "-0.01"},
                          {"0", "0"},
                          {".5", "0.5"},
                          {"+3.0", "3.0"},
                          {"-1234", "-1234"},
                          {"0.000", "0.000"}};
    for (const auto& c : cases) EXPECT_EQ(Decimal::parse(c.in).toString(), c.out) << c.in;
}

TEST(Decimal, RefusesWhatIsNotANumber) {
    // The last text has 20 digits, more than a 64-bit integer can hold.
    for (const char* bad : {"", "-", "1.2.3", "1,5", "abc", "1e5", "99999999999999999999"})
        EXPECT_FALSE(Decimal::tryParse(bad).has_value()) << bad;
    // The second argument makes the comma the decimal separator, and the point is then refused.
    EXPECT_EQ(Decimal::parse("1,5", true).toString(), "1.5");
    EXPECT_FALSE(Decimal::tryParse("1.5", true).has_value());
}

TEST(Decimal, RoundsHalfAwayFromZero) {
    struct Case {
        const char* in;
        int places;
        const char* out;
    };
    // Rounding to more places than the number has adds zeros: 1.5 to 3 places prints 1.500.
    const Case cases[] = {{"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"}, {"1.004", 2, "1.00"}, {"2.5", 0, "3"},
                          {"-2.5", 0, "-3"},    {"0.05", 1, "0.1"},     {"1.5", 3, "1.500"}};
    for (const auto& c : cases) EXPECT_EQ(Decimal::parse(c.in).rounded(c.places).toString(), c.out) << c.in;
}

TEST(Decimal, ArithmeticKeepsTheLargerScale) {
    EXPECT_EQ((Decimal::parse("0.1") + Decimal::parse("0.20")).toString(), "0.30");
    EXPECT_EQ((Decimal::parse("10") - Decimal::parse("0.01")).toString(), "9.99");
    // A product adds the places of its factors: one and two give three.
    EXPECT_EQ((Decimal::parse("1.5") * Decimal::parse("-2.25")).toString(), "-3.375");
    // Comparison goes by value, so differing places do not matter.
    EXPECT_TRUE(Decimal::parse("1.50") == Decimal::parse("1.5"));
    EXPECT_TRUE(Decimal::parse("-0.01") < Decimal::parse("0"));
    EXPECT_EQ(Decimal::fromDouble(1234567.891, 2).toString(), "1234567.89");
}

TEST(Decimal, OverflowIsAnError) {
    Decimal big(INT64_MAX, 0);
    EXPECT_THROW(big + Decimal(1, 0), zovran::DecimalError);
    // Two more places multiply by 100, but a tenth of the maximum leaves room only for a factor of
    // 10.
    EXPECT_THROW(Decimal(INT64_MAX / 10, 0).rescaled(2), zovran::DecimalError);
}
