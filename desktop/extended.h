// Numbers with a 64-bit significand, each result rounded to the nearest
// (halfway cases to the even one), as the x87's extended precision rounds.
// The lag is turned into days, and the cool-down sums days, at this
// precision. It is worked out in integers, so that every processor gives the
// same answers whatever its long double is: 64 bits on x86, 113 on arm64.
#pragma once

#include <cstdint>

namespace murvatel {

class Extended {
public:
    // Exact, for any finite double.
    explicit Extended(double value);

    // Divided by a positive divisor.
    Extended operator/(std::uint32_t divisor) const;
    Extended operator+(double addend) const;
    bool operator<(double other) const;
    // The nearest double, halfway cases to the even one: for values in the
    // range of normal doubles.
    explicit operator double() const;

private:
    // The magnitude high * 2^64 + low, times 2 to the exponent, rounded to
    // 64 bits; inexact says that the exact magnitude lies a little above
    // it, as when a division left a remainder. Only a magnitude wider than
    // 64 bits may be inexact.
    Extended(bool negative, std::uint64_t high, std::uint64_t low, bool inexact, int exponent);

    bool MagnitudeBelow(const Extended& other) const {
        return exponent_ != other.exponent_ ? exponent_ < other.exponent_ : significand_ < other.significand_;
    }

    bool negative_ = false;
    // Zero, or with its top bit set, so that a larger exponent means a
    // larger magnitude.
    std::uint64_t significand_ = 0;
    // The value is significand_ times 2 to this power.
    int exponent_ = 0;
};

}  // namespace murvatel
