#include "desktop/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "desktop/day_clock.h"

namespace murvatel {
namespace {

double LagDays(std::int32_t lagMs) { return static_cast<double>(Extended(lagMs) / 24 / 60 / 60 / 1000); }

// Answers of the x87, in cases where a wider long double (arm64's 113 bits)
// or a single rounding gives another: these hold on every processor.
TEST(Extended, GivesTheX87sAnswersOnEveryProcessor) {
    const struct {
        std::int32_t lagMs;
        double days;
    } lags[] = {
        {1, 0x1.8daea1d7f4cf7p-27},
        {500, 0x1.845c8a0ce5129p-18},
        // One rounded division, or 113 bits, give ...ca78p-13 and ...994p-13.
        {12037, 0x1.242b507f3ca77p-13},
        {15443, 0x1.76d776345993fp-13},
        {2147483599, 0x1.8daea13fb7f58p+4},
    };
    for (const auto& lag : lags) EXPECT_EQ(LagDays(lag.lagMs), lag.days) << lag.lagMs << " ms";

    // A cool-down of 1006 ms read 1006 ms after the jump: the sum rounds up
    // onto the reading, so it is not below it; with 113 bits it would be.
    constexpr std::int64_t JumpMs = 4'000'105'357'599;
    EXPECT_FALSE(Extended(DaysFromMs(JumpMs)) + LagDays(1006) < DaysFromMs(JumpMs + 1006));
    // 1 ms after the jump, read 1 ms later: the sum of doubles would round
    // onto the reading, the 64-bit sum stays below it.
    constexpr std::int64_t DayMs = 46'372 * MsPerDay;
    EXPECT_TRUE(Extended(DaysFromMs(DayMs)) + LagDays(1) < DaysFromMs(DayMs + 1));

    // Halfway cases go to the even significand: 1 + 2^-64 lies halfway
    // between 1 and 1 + 2^-63 and rounds to 1; 1 + 3 * 2^-64 lies halfway
    // between 1 + 2^-63 and 1 + 2^-62 and rounds up.
    EXPECT_TRUE(Extended(1.0) + 0x1p-64 + -1.0 < 0x1p-200);
    EXPECT_FALSE(Extended(1.0) + 0x1.8p-63 + -1.0 < 0x1p-62);
    EXPECT_TRUE(Extended(1.0) + 0x1.8p-63 + -1.0 < 0x1.0000000000001p-62);
    // Below a power of two the last place is half as wide: 1 - 3 * 2^-66
    // rounds to 1 - 2^-64, and 1 - 2^-65, halfway, to 1.
    EXPECT_TRUE(Extended(1.0) + -0x1.8p-65 + -1.0 < -0x1p-65);
    EXPECT_FALSE(Extended(1.0) + -0x1p-65 + -1.0 < 0.0);
    // A quotient whose dropped bits are exactly half a unit, with a
    // remainder below them, is above halfway: it rounds up, to an odd last bit.
    const Extended quotient = (Extended(0x8e5b8959f1a47000p0) + 0x6a6p0) / 4'294'967'295u;
    EXPECT_EQ(static_cast<double>(quotient + -static_cast<double>(quotient)), 0x1p-32);
}

// A double with a random sign, significand and exponent in [-range, range].
double RandomDouble(std::mt19937_64& random, int range) {
    const double fraction = std::ldexp(static_cast<double>(random() >> 11), -53);  // [0, 1)
    const int exponent = static_cast<int>(random() % static_cast<std::uint64_t>(2 * range + 1)) - range;
    const double magnitude = std::ldexp(1.0 + fraction, exponent);
    return random() % 2 ? -magnitude : magnitude;
}

// Near x: x itself, or a few doubles above or below it.
double Near(std::mt19937_64& random, double x) {
    for (int steps = static_cast<int>(random() % 7) - 3; steps != 0; steps += steps > 0 ? -1 : 1) {
        x = std::nextafter(x, steps > 0 ? INFINITY : -INFINITY);
    }
    return x;
}

// Where long double is the x87's, it is the oracle: sums of doubles far
// apart and close together, with each sign, compared with doubles on either
// side of them; divisions; and the roundings to double.
TEST(Extended, AgreesWithTheX87) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the x87's here";
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 400'000; ++i) {
        const double a = RandomDouble(random, 60);
        // The addend from far below a's last place to above a.
        const double b = std::ldexp(RandomDouble(random, 0), std::ilogb(a) - static_cast<int>(random() % 80) + 4);
        const long double sum = static_cast<long double>(a) + b;
        const double c = Near(random, static_cast<double>(sum));
        ASSERT_EQ(Extended(a) + b < c, sum < c) << std::hexfloat << a << " + " << b << " < " << c;
        // A second sum shows the first one's every bit.
        const double d = -Near(random, a);
        ASSERT_EQ(Extended(a) + b + d < c - a, sum + d < c - a) << std::hexfloat << a << " + " << b << " + " << d;
        ASSERT_EQ(static_cast<double>(Extended(a) + b), static_cast<double>(sum)) << std::hexfloat << a << " + " << b;

        const auto divisor = static_cast<std::uint32_t>(1 + random() % (random() % 2 ? 1000 : 0xffff'ffffu));
        const long double quotient = static_cast<long double>(a) / divisor / 60;
        const Extended e = Extended(a) / divisor / 60;
        ASSERT_EQ(static_cast<double>(e), static_cast<double>(quotient)) << std::hexfloat << a << " / " << divisor;
        ASSERT_EQ(e + -a < c, quotient + -a < c) << std::hexfloat << a << " / " << divisor;
    }
    for (std::int32_t lagMs = 1; lagMs < std::numeric_limits<std::int32_t>::max() - 1000; lagMs += 997) {
        ASSERT_EQ(LagDays(lagMs), static_cast<double>(static_cast<long double>(lagMs) / 24 / 60 / 60 / 1000))
            << lagMs << " ms";
    }
}

}  // namespace
}  // namespace murvatel
