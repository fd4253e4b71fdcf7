// The live layout on Windows, in the physical pixels that the manifest's
// per-monitor DPI awareness gives, as murvatel.exe sees them.
#include "desktop/win32_desktop.h"
#include "replay/this_desktop.h"

namespace murvatel::replay {

std::variant<std::vector<MonitorRect>, std::string> ReadThisDesktop() {
    std::vector<MonitorRect> monitors = MonitorsPrimaryFirst();
    if (monitors.empty()) return std::string("Windows lists no monitor");
    return monitors;
}

}  // namespace murvatel::replay
