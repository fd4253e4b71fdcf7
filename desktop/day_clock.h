// The local clock as Murvatel counts it: days since 30 December 1899, the
// fraction being the time of day, to the millisecond.
#pragma once

#include <cstdint>
#include <limits>

namespace murvatel {

// Days and the sums formed on them are carried with a 64-bit significand,
// as the cool-down comparison and the lag conversion need it. Where long
// double is narrower (or wider) the build stops here rather than compare
// differently.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "extended precision needs a 64-bit significand");

inline constexpr std::int64_t MsPerDay = 86'400'000;
// 1 January 1970 counted in days from 30 December 1899.
inline constexpr std::int64_t UnixEpochDay = 25'569;

// Whole milliseconds of local time since 30 December 1899 as days: the
// nearest double, since both operands are exact and the division rounds once.
inline double DaysFromMs(std::int64_t ms) { return static_cast<double>(ms) / MsPerDay; }

}  // namespace murvatel
