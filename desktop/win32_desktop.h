// The desktop of the running program: each operation is the Windows call of
// the same name. Points pass by value and are never scaled; the manifest's
// per-monitor DPI awareness makes every coordinate a physical pixel.
#pragma once

#include <vector>

#include "desktop/desktop.h"

namespace murvatel {

class Win32Desktop final : public Desktop {
public:
    std::optional<ScreenPoint> GetCursorPos() override;
    MonitorHandle MonitorFromPoint(ScreenPoint point) override;
    std::optional<MonitorRect> GetMonitorInfoW(MonitorHandle monitor) override;
    void SetCursorPos(ScreenPoint point) override;
    std::u16string GetCommandLineW() override;
    double Now() override;
};

// Every monitor's full rectangle: the primary first, then the others in the
// order EnumDisplayMonitors lists them.
std::vector<MonitorRect> MonitorsPrimaryFirst();

}  // namespace murvatel
