/*
 * Decimal arithmetic on a 64-bit integer of units and a scale, so that 12.34 is 1234 with scale 2.
 * Addition brings both sides to the larger scale through rescaled(), while multiplication and
 * comparison work in 128 bits. Places given up in rescaling or multiplying are rounded half away
 * from zero, and a result that does not fit throws DecimalError instead of wrapping.
 */
#include "platform/text/Decimal.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zovran {
namespace {

// Entry n is 10^n. 10^18 is the largest power of ten a signed 64-bit integer holds, so an index
// must stay within 0 to 18.
constexpr std::int64_t kPow10[] = {1LL,
                                   10LL,
                                   100LL,
                                   1000LL,
                                   10000LL,
                                   100000LL,
                                   1000000LL,
                                   10000000LL,
                                   100000000LL,
                                   1000000000LL,
                                   10000000000LL,
                                   100000000000LL,
                                   1000000000000LL,
                                   10000000000000LL,
                                   100000000000000LL,
                                   1000000000000000LL,
                                   10000000000000000LL,
                                   100000000000000000LL,
                                   1000000000000000000LL};

std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw DecimalError("decimal overflow");
    return r;
}
std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw DecimalError("decimal overflow");
    return r;
}
void checkScale(int s) {
    if (s < 0 || s > Decimal::kMaxScale) throw DecimalError("decimal scale out of range");
}
// Divides by 10^n rounding half away from zero.
std::int64_t divRound(std::int64_t v, int n) {
    if (n == 0) return v;
    if (n > 18) return 0;
    std::int64_t p = kPow10[n];
    // Division truncates toward zero and the remainder takes the sign of v. For -1235 and n = 1, q
    // is -123 and r is -5; 5 * 2 >= 10 moves q away from zero to -124.
    std::int64_t q = v / p, r = v % p;
    if (r < 0) r = -r;
    if (r * 2 >= p) q += (v < 0 ? -1 : 1);
    return q;
}

}  // namespace

// Gathers the digits into one integer and counts those after the separator: "-12.50" gives units
// -1250 and scale 2. ".5" and "5." are accepted; a lone sign or separator, a second separator and
// grouping marks are not.
std::optional<Decimal> Decimal::tryParse(const QString& input, bool decimalComma) {
    QString t = input.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t[0] == '-' || t[0] == '+') {
        neg = t[0] == '-';
        i = 1;
    }
    const QChar sep = decimalComma ? QChar(',') : QChar('.');
    std::int64_t units = 0;
    int scale = 0;
    bool seenSep = false, seenDigit = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == sep && !seenSep) {
            seenSep = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        seenDigit = true;
        if (seenSep) {
            // These places are cut, not rounded, but must still be digits.
            if (scale == kMaxScale) continue;  // extra places beyond 18 are dropped
            ++scale;
        }
        std::int64_t next;
        // units holds the magnitude without its sign, so negating it at the end cannot overflow.
        if (__builtin_mul_overflow(units, 10, &next) || __builtin_add_overflow(next, c.unicode() - '0', &next))
            return std::nullopt;
        units = next;
    }
    if (!seenDigit) return std::nullopt;
    return Decimal(neg ? -units : units, scale);
}

Decimal Decimal::parse(const QString& text, bool decimalComma) {
    auto d = tryParse(text, decimalComma);
    if (!d) throw DecimalError("'" + text.toStdString() + "' is not a valid decimal number");
    return *d;
}

// The guard places absorb the binary error of a double. 2.675 is stored slightly below its value,
// but prints as 2.67500 for scale 2 and so rounds to 2.68. A value too large for 64-bit units
// makes parse throw.
Decimal Decimal::fromDouble(double v, int scale) {
    checkScale(scale);
    if (!std::isfinite(v)) throw DecimalError("not a finite number");
    // The largest double has 309 digits before the point, so sign, point and decimal places fit as
    // well.
    char buf[400];
    // Fixed notation with three guard places, then rounded half away from zero to the scale.
    std::snprintf(buf, sizeof buf, "%.*f", scale + 3, v);
    Decimal d = parse(QString::fromLatin1(buf));
    return d.rescaled(scale);
}

Decimal Decimal::rescaled(int scale) const {
    checkScale(scale);
    if (scale == scale_) return *this;
    // Raising the scale is exact (1.5 at scale 3 has units 1500) but can overflow, hence the
    // checked product.
    if (scale > scale_) return Decimal(checkedMul(units_, kPow10[scale - scale_]), scale);
    return Decimal(divRound(units_, scale_ - scale), scale);
}

double Decimal::toDouble() const { return static_cast<double>(units_) / static_cast<double>(kPow10[scale_]); }

QString Decimal::toString() const {
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing; the 1 is given
    // back in unsigned arithmetic.
    std::uint64_t mag = units_ < 0 ? static_cast<std::uint64_t>(-(units_ + 1)) + 1 : static_cast<std::uint64_t>(units_);
    QString digits = QString::number(mag);
    if (scale_ > 0) {
        // Pads with zeros so that a digit stands before the point: units 5 at scale 2 become
        // "005", then "0.05".
        if (digits.size() <= scale_) digits = QString(scale_ - digits.size() + 1, '0') + digits;
        digits.insert(digits.size() - scale_, '.');
    }
    return units_ < 0 ? "-" + digits : digits;
}

Decimal Decimal::operator+(const Decimal& o) const {
    int s = std::max(scale_, o.scale_);
    return Decimal(checkedAdd(rescaled(s).units_, o.rescaled(s).units_), s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const {
    int s = scale_ + o.scale_;
    // The scales add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3. The 128-bit product cannot
    // overflow.
    __int128 p = static_cast<__int128>(units_) * o.units_;
    // Gives up one decimal place per pass until scale and units both fit. At scale 0 only whole
    // digits are left, so the overflow is real.
    while (s > kMaxScale || p > std::numeric_limits<std::int64_t>::max() ||
           p < std::numeric_limits<std::int64_t>::min()) {
        if (s == 0) throw DecimalError("decimal overflow");
        __int128 q = p / 10, r = p % 10;
        if (r < 0) r = -r;
        if (r >= 5) q += (p < 0 ? -1 : 1);
        p = q;
        --s;
    }
    return Decimal(static_cast<std::int64_t>(p), s);
}

int Decimal::compare(const Decimal& o) const {
    int s = std::max(scale_, o.scale_);
    // In 128 bits the scaling cannot overflow, so comparing does not throw where rescaled() might.
    // 1.5 and 1.50 both become 150 and compare equal.
    __int128 a = static_cast<__int128>(units_) * kPow10[s - scale_];
    __int128 b = static_cast<__int128>(o.units_) * kPow10[s - o.scale_];
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace zovran
