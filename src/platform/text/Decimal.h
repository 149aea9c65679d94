#pragma once
// Exact decimal amounts: a 64-bit integer of units of 10^-scale.
//
// Money never passes through a double. NUMERIC/DECIMAL columns are read into a Decimal with the
// column's scale and bound back from it; sums keep the larger scale; rounding to fewer places is
// half away from zero (the rule of the suite's reports and of the court's "0.00" amounts).
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace zovran {

class DecimalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units of 10^-scale: Decimal(12345, 2) is 123.45
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }

    // Parses "-1234.56", "1234", ".5", "+3.0". The decimal separator is '.', or ',' when
    // decimalComma is set (then '.' is refused). No thousands separators. Throws DecimalError.
    static Decimal parse(const QString& text, bool decimalComma = false);
    static std::optional<Decimal> tryParse(const QString& text, bool decimalComma = false);
    // Exact conversion of a double's shortest round-trip text, rounded to the given scale
    // (for values that arrive as doubles from outside, e.g. a typed number). Never use for sums.
    static Decimal fromDouble(double v, int scale);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    int sign() const { return units_ > 0 ? 1 : (units_ < 0 ? -1 : 0); }

    // The same value with another scale; fewer places round half away from zero.
    Decimal rescaled(int scale) const;
    Decimal rounded(int places) const { return rescaled(places); }
    Decimal abs() const { return Decimal(units_ < 0 ? -units_ : units_, scale_); }
    double toDouble() const;

    // Plain text with '.' and exactly scale() places: "-1234.50". toString(2) rounds first.
    QString toString() const;
    QString toString(int places) const { return rescaled(places).toString(); }

    Decimal operator-() const { return Decimal(-units_, scale_); }
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    // Product keeps the sum of the scales (capped at kMaxScale with rounding).
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const {
        int c = compare(o);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    int compare(const Decimal& o) const;
    std::int64_t units_ = 0;
    int scale_ = 0;
};

}  // namespace zovran
