// The system's local time as Murvatel keeps it: the zone's offset and
// daylight saving included, so that the cool-down compares what the
// program of each platform compares.
#pragma once

#include <cstdint>

namespace murvatel {

// Whole milliseconds of local time since 30 December 1899.
std::int64_t LocalClockMs();

}  // namespace murvatel
