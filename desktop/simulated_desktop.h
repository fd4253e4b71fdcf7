// A desktop made of plain data: monitor rectangles, a cursor and a clock,
// with a log of every call made to it. Tests, benchmarks and the replay tool
// run the real rules against it, so no monitors are needed to see what
// Murvatel does on a layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/day_clock.h"
#include "desktop/desktop.h"
#include "desktop/monitor_list.h"

namespace murvatel {

class SimulatedDesktop final : public Desktop {
public:
    enum class Op { GetCursorPos, MonitorFromPoint, GetMonitorInfoW, SetCursorPos, GetCommandLineW, Now };

    struct Call {
        Op op;
        ScreenPoint point{};                        // asked about, read or set
        MonitorHandle monitor = MonitorHandle::None;  // asked about or found
        MonitorRect rect{};
        double time = 0.0;
        bool failed = false;
    };

    SimulatedDesktop();

    // Monitors get the handles 1, 2, 3, ... in the order they are added,
    // never reused. Where two overlap, the one added first holds the point.
    MonitorHandle AddMonitor(MonitorRect rect);
    void RemoveMonitor(MonitorHandle monitor);
    void ClearMonitors();

    // The local clock, in whole milliseconds since 30 December 1899.
    std::int64_t clockMs = 46'372 * MsPerDay;  // 16 December 2026, midnight
    // Added to the clock after each reading, so that two readings within one
    // tick can differ as on a real desktop.
    std::int64_t clockStepMs = 0;
    ScreenPoint cursor;
    std::u16string commandLine;
    // Each makes the next call of that operation fail.
    bool failNextGetCursorPos = false;
    bool failNextGetMonitorInfoW = false;
    // Makes the next MonitorFromPoint that finds a monitor remove it right
    // after answering, as when a monitor is unplugged between the look-up of
    // the cursor's monitor and the query of its rectangle.
    bool unplugNextFoundMonitor = false;

    // Every call, in order. It has room for many ticks; clear it between
    // ticks where no allocation may happen.
    std::vector<Call> calls;

    std::optional<ScreenPoint> GetCursorPos() override;
    MonitorHandle MonitorFromPoint(ScreenPoint point) override;
    std::optional<MonitorRect> GetMonitorInfoW(MonitorHandle monitor) override;
    void SetCursorPos(ScreenPoint point) override;
    std::u16string GetCommandLineW() override;
    double Now() override;

private:
    MonitorList monitors_;
    std::uintptr_t lastHandle_ = 0;
};

// One call as a line of text, e.g. "MonitorFromPoint 1921 1081 -> 2".
std::string Describe(const SimulatedDesktop::Call& call);

}  // namespace murvatel
