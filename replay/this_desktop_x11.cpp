// The live layout on X11: the monitors murvatel itself sees, RandR's active
// CRTCs in X coordinates.
#include <cstdlib>

#include "desktop/x11_desktop.h"
#include "replay/this_desktop.h"

namespace murvatel::replay {

std::variant<std::vector<MonitorRect>, std::string> ReadThisDesktop() {
    const auto desktop = X11Desktop::Connect(u"");
    if (!desktop) {
        const char* name = std::getenv("DISPLAY");
        return std::string("cannot open the X display ") + (name && *name ? name : "(DISPLAY is not set)");
    }
    std::vector<MonitorRect> monitors = desktop->MonitorsPrimaryFirst();
    if (monitors.empty()) return std::string("the X server lists no monitor (no active RandR CRTC)");
    return monitors;
}

}  // namespace murvatel::replay
