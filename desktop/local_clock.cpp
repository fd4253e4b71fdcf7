#include "desktop/local_clock.h"

#include "desktop/day_clock.h"

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#else
#include <ctime>
#endif

namespace murvatel {

#ifdef _WIN32
std::int64_t LocalClockMs() {
    SYSTEMTIME local;
    ::GetLocalTime(&local);
    using namespace std::chrono;
    const sys_days date = year{local.wYear} / month{local.wMonth} / day{local.wDay};
    const std::int64_t day = date.time_since_epoch().count() + UnixEpochDay;
    const std::int64_t msOfDay = ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
    return day * MsPerDay + msOfDay;
}
#else
std::int64_t LocalClockMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // Local seconds since 1970, the zone's offset (and daylight saving) included.
    const std::int64_t localSeconds = static_cast<std::int64_t>(now.tv_sec) + local.tm_gmtoff;
    return (localSeconds + UnixEpochDay * 86'400) * 1000 + now.tv_nsec / 1'000'000;
}
#endif

}  // namespace murvatel
