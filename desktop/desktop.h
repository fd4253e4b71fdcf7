// The desktop as the cursor watch sees it: the few operations of the window
// system that Murvatel calls, behind one narrow interface so that the rules
// run the same against Windows, a simulated desktop or any other host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace murvatel {

// A point of the virtual screen, in physical pixels.
struct ScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(ScreenPoint, ScreenPoint) = default;
};

// The full area of one monitor. Right and Bottom are exclusive: the last
// column is Right - 1, the last row Bottom - 1.
struct MonitorRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const MonitorRect&, const MonitorRect&) = default;
};

// Whether the point lies on the monitor of that rectangle.
inline bool Holds(const MonitorRect& rect, ScreenPoint point) {
    return rect.Left <= point.X && point.X < rect.Right && rect.Top <= point.Y && point.Y < rect.Bottom;
}

// Opaque identity of one monitor; only tested for null and compared.
enum class MonitorHandle : std::uintptr_t { None = 0 };

class Desktop {
public:
    // The cursor position, or nothing when it cannot be read (a locked
    // workstation, the secure desktop).
    virtual std::optional<ScreenPoint> GetCursorPos() = 0;
    // The monitor that holds the point, or None when no monitor does; never
    // the nearest one.
    virtual MonitorHandle MonitorFromPoint(ScreenPoint point) = 0;
    // The full rectangle of the monitor, or nothing when the query fails
    // (the monitor went away since it was found).
    virtual std::optional<MonitorRect> GetMonitorInfoW(MonitorHandle monitor) = 0;
    virtual void SetCursorPos(ScreenPoint point) = 0;
    // The whole command line of the process, its own path included.
    virtual std::u16string GetCommandLineW() = 0;
    // The local date and time in days since 30 December 1899; the fraction
    // is the time of day, to the millisecond.
    virtual double Now() = 0;

protected:
    ~Desktop() = default;
};

}  // namespace murvatel
