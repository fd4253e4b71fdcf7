#include "desktop/extended.h"

#include <bit>
#include <cmath>
#include <utility>

namespace murvatel {
namespace {

// An unsigned 128-bit number: the exact sums and quotients before they are
// rounded. Two halves rather than a compiler's 128-bit type, which 32-bit
// processors lack.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// value * 2^shift, for shift < 128 and a result below 2^128.
Wide ShiftedLeft(std::uint64_t value, int shift) {
    if (shift == 0) return {0, value};
    if (shift < 64) return {value >> (64 - shift), value << shift};
    return {value << (shift - 64), 0};
}

// value / 2^shift rounded down, for 0 < shift < 128; inexact is set when a
// one bit was dropped.
Wide ShiftedRight(Wide value, int shift, bool& inexact) {
    if (shift < 64) {
        inexact = (value.low << (64 - shift)) != 0;
        return {value.high >> shift, (value.high << (64 - shift)) | (value.low >> shift)};
    }
    inexact = value.low != 0 || (shift > 64 && (value.high << (128 - shift)) != 0);
    return {0, shift == 64 ? value.high : value.high >> (shift - 64)};
}

Wide Plus(Wide a, Wide b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

// a - b, for a >= b.
Wide Minus(Wide a, Wide b) {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// value / divisor, by 32-bit digits, each step's dividend below 2^64;
// inexact is set when a remainder is left.
Wide Divided(Wide value, std::uint32_t divisor, bool& inexact) {
    const std::uint64_t digits[] = {value.high >> 32, value.high & 0xffff'ffff, value.low >> 32,
                                    value.low & 0xffff'ffff};
    std::uint64_t quotient[4] = {};
    std::uint64_t remainder = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t dividend = (remainder << 32) | digits[i];
        quotient[i] = dividend / divisor;
        remainder = dividend % divisor;
    }
    inexact = remainder != 0;
    return {(quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]};
}

// Whether dropping bits below a kept significand rounds it up: the dropped
// bits are compared with half a unit of the last kept place, and a tie goes
// to the even significand. Inexact puts the exact value a little above the
// dropped bits.
bool RoundsUp(std::uint64_t kept, std::uint64_t dropped, std::uint64_t half, bool inexact) {
    return dropped > half || (dropped == half && (inexact || (kept & 1) != 0));
}

}  // namespace

Extended::Extended(double value) : negative_(std::signbit(value)) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1), or 0
    significand_ = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent_ = significand_ != 0 ? exponent - 64 : 0;
}

Extended::Extended(bool negative, std::uint64_t high, std::uint64_t low, bool inexact, int exponent)
    : negative_(negative) {
    if (high == 0) {
        // 64 bits or fewer: exact, moved up to the top.
        if (low != 0) {
            const int shift = std::countl_zero(low);
            significand_ = low << shift;
            exponent_ = exponent - shift;
        }
        return;
    }
    const int drop = static_cast<int>(std::bit_width(high));  // the low bits that do not fit
    std::uint64_t kept = drop == 64 ? high : (high << (64 - drop)) | (low >> drop);
    const std::uint64_t dropped = drop == 64 ? low : low & ((std::uint64_t{1} << drop) - 1);
    exponent += drop;
    if (RoundsUp(kept, dropped, std::uint64_t{1} << (drop - 1), inexact) && ++kept == 0) {
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    significand_ = kept;
    exponent_ = exponent;
}

Extended Extended::operator/(std::uint32_t divisor) const {
    bool inexact = false;
    // The significand times 2^64 gives a quotient of at least 95 bits.
    const Wide quotient = Divided({significand_, 0}, divisor, inexact);
    return {negative_, quotient.high, quotient.low, inexact, exponent_ - 64};
}

Extended Extended::operator+(double addend) const {
    Extended larger = *this;
    Extended smaller(addend);
    if (smaller.significand_ == 0) return larger;
    if (larger.significand_ == 0) return smaller;
    if (larger.MagnitudeBelow(smaller)) std::swap(larger, smaller);
    const int gap = larger.exponent_ - smaller.exponent_;
    // The smaller is then below a quarter of the larger's last place (half
    // of the finer last place below a power of two): the sum rounds to the
    // larger.
    if (gap > 65) return larger;
    // Both at the larger's scale with 62 more bits, which keep a sum exact
    // but for the smaller's lowest bits when the gap is wide.
    constexpr int Guard = 62;
    const Wide big = ShiftedLeft(larger.significand_, Guard);
    Wide small = ShiftedLeft(smaller.significand_, Guard);
    bool inexact = false;
    if (gap > 0) small = ShiftedRight(small, gap, inexact);
    Wide sum;
    if (larger.negative_ == smaller.negative_) {
        sum = Plus(big, small);
    } else {
        sum = Minus(big, small);
        // A dropped bit of the subtrahend puts the exact difference below
        // this one: one unit less, and a little above that.
        if (inexact) sum = Minus(sum, {0, 1});
    }
    return {larger.negative_, sum.high, sum.low, inexact, larger.exponent_ - Guard};
}

bool Extended::operator<(double other) const {
    const Extended right(other);
    const auto sign = [](const Extended& e) { return e.significand_ == 0 ? 0 : e.negative_ ? -1 : 1; };
    if (sign(*this) != sign(right)) return sign(*this) < sign(right);
    return negative_ ? right.MagnitudeBelow(*this) : MagnitudeBelow(right);
}

Extended::operator double() const {
    constexpr int Dropped = 64 - 53;
    std::uint64_t kept = significand_ >> Dropped;
    int exponent = exponent_ + Dropped;
    const std::uint64_t dropped = significand_ & ((std::uint64_t{1} << Dropped) - 1);
    if (RoundsUp(kept, dropped, std::uint64_t{1} << (Dropped - 1), false) && ++kept == std::uint64_t{1} << 53) {
        kept >>= 1;
        ++exponent;
    }
    const double magnitude = std::ldexp(static_cast<double>(kept), exponent);
    return negative_ ? -magnitude : magnitude;
}

}  // namespace murvatel
