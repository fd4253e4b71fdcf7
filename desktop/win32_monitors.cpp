// The monitor list, for murvatel-sim.exe; in a file of its own so that
// murvatel.exe, which never lists the monitors, links none of it.
#include <windows.h>

#include <algorithm>

#include "desktop/win32_desktop.h"

namespace murvatel {

std::vector<MonitorRect> MonitorsPrimaryFirst() {
    struct Listed {
        std::vector<MonitorRect> rects;
        std::size_t primary = 0;
    } listed;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM context) -> BOOL {
            auto& list = *reinterpret_cast<Listed*>(context);
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (!::GetMonitorInfoW(monitor, &info)) return TRUE;  // gone since it was listed
            if (info.dwFlags & MONITORINFOF_PRIMARY) list.primary = list.rects.size();
            const RECT& area = info.rcMonitor;
            list.rects.push_back({area.left, area.top, area.right, area.bottom});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listed));
    if (listed.primary < listed.rects.size()) {
        const auto at = listed.rects.begin() + static_cast<std::ptrdiff_t>(listed.primary);
        std::rotate(listed.rects.begin(), at, at + 1);
    }
    return listed.rects;
}

}  // namespace murvatel
