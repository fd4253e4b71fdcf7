#include "unstick/cursor_watch.h"

#include "desktop/extended.h"
#include "unstick/crossing_rules.h"

namespace murvatel {
namespace {

// Allows a jump unless the last one was less than JumpLag ago, and then
// stamps it. A reading earlier than the last jump means the clock was set
// back (by hand, or at the end of summer time): the cool-down is then over,
// rather than held for as long as the clock went back. The clock is read
// only when there is a cool-down to keep.
bool CoolDownAllows(Desktop& desktop, double JumpLag, double& LastJump) {
    if (!(JumpLag > 0)) return true;
    const double now = desktop.Now();
    if (!(Extended(LastJump) + JumpLag < now || now < LastJump)) return false;
    LastJump = desktop.Now();
    return true;
}

}  // namespace

const char* OutcomeName(TickOutcome outcome) {
    switch (outcome) {
        case TickOutcome::Rest: return "rest";
        case TickOutcome::NoCursor: return "nocursor";
        case TickOutcome::Off: return "off";
        case TickOutcome::NoMonitorInfo: return "nomonitorinfo";
        case TickOutcome::None: return "none";
        case TickOutcome::Move: return "move";
        case TickOutcome::Hold: return "hold";
    }
    return "?";
}

TickOutcome CheckCursor(Desktop& desktop, const Settings& settings, WatchState& watch) {
    const std::optional<ScreenPoint> cursor = desktop.GetCursorPos();
    if (!cursor) return TickOutcome::NoCursor;
    ScreenPoint CursorPoint = *cursor;
    if (CursorPoint == watch.LastPos) return TickOutcome::Rest;

    const MonitorHandle CurrentMonitor = desktop.MonitorFromPoint(CursorPoint);
    if (CurrentMonitor == MonitorHandle::None) return TickOutcome::Off;

    TickOutcome outcome = TickOutcome::None;
    switch (FindJumpTarget(desktop, settings.CornersOnly, watch.LastPos, CurrentMonitor, CursorPoint)) {
        case JumpSearch::NoMonitorInfo:
            return TickOutcome::NoMonitorInfo;
        case JumpSearch::Miss:
            break;
        case JumpSearch::Hit:
            if (CoolDownAllows(desktop, settings.JumpLag, watch.LastJump)) {
                desktop.SetCursorPos(CursorPoint);
                outcome = TickOutcome::Move;
            } else {
                outcome = TickOutcome::Hold;
            }
            break;
    }
    watch.LastPos = CursorPoint;
    return outcome;
}

}  // namespace murvatel
