// The local clock as Murvatel counts it: days since 30 December 1899, the
// fraction being the time of day, to the millisecond.
#pragma once

#include <cstdint>

namespace murvatel {

inline constexpr std::int64_t MsPerDay = 86'400'000;
// 1 January 1970 counted in days from 30 December 1899.
inline constexpr std::int64_t UnixEpochDay = 25'569;

// Whole milliseconds of local time since 30 December 1899 as days: the
// nearest double, since both operands are exact and the division rounds once.
inline double DaysFromMs(std::int64_t ms) { return static_cast<double>(ms) / MsPerDay; }

}  // namespace murvatel
