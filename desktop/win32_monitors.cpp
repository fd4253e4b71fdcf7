// The monitor list, for murvatel-sim.exe; in a file of its own so that
// murvatel.exe, which never lists the monitors, links none of it.
#include <windows.h>

#include "desktop/win32_desktop.h"

namespace murvatel {

std::vector<MonitorRect> MonitorsPrimaryFirst() {
    std::vector<MonitorRect> rects;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM context) -> BOOL {
            auto& list = *reinterpret_cast<std::vector<MonitorRect>*>(context);
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (!::GetMonitorInfoW(monitor, &info)) return TRUE;  // gone since it was listed
            const RECT& area = info.rcMonitor;
            const bool primary = info.dwFlags & MONITORINFOF_PRIMARY;
            list.insert(primary ? list.begin() : list.end(), {area.left, area.top, area.right, area.bottom});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rects));
    return rects;
}

}  // namespace murvatel
