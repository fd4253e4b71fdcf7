#include "desktop/win32_desktop.h"

#include <windows.h>

#include "desktop/day_clock.h"
#include "desktop/local_clock.h"

namespace murvatel {
namespace {

// The first member of MONITORINFO tells Windows which version of the record
// is passed; 40 bytes is the one that holds just the two rectangles and flags.
static_assert(sizeof(MONITORINFO) == 40);
static_assert(sizeof(wchar_t) == sizeof(char16_t));

HMONITOR ToWindows(MonitorHandle monitor) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(monitor)); }

MonitorHandle FromWindows(HMONITOR monitor) { return MonitorHandle{reinterpret_cast<std::uintptr_t>(monitor)}; }

}  // namespace

std::optional<ScreenPoint> Win32Desktop::GetCursorPos() {
    POINT point;
    if (!::GetCursorPos(&point)) return std::nullopt;
    return ScreenPoint{point.x, point.y};
}

MonitorHandle Win32Desktop::MonitorFromPoint(ScreenPoint point) {
    return FromWindows(::MonitorFromPoint(POINT{point.X, point.Y}, MONITOR_DEFAULTTONULL));
}

std::optional<MonitorRect> Win32Desktop::GetMonitorInfoW(MonitorHandle monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(ToWindows(monitor), &info)) return std::nullopt;
    const RECT& area = info.rcMonitor;
    return MonitorRect{area.left, area.top, area.right, area.bottom};
}

void Win32Desktop::SetCursorPos(ScreenPoint point) { ::SetCursorPos(point.X, point.Y); }

std::u16string Win32Desktop::GetCommandLineW() { return reinterpret_cast<const char16_t*>(::GetCommandLineW()); }

double Win32Desktop::Now() { return DaysFromMs(LocalClockMs()); }

}  // namespace murvatel
