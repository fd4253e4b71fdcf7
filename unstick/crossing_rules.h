// The crossing rules: given where the cursor sits on its monitor and how it
// moved since the last tick, find the point on another monitor that it was
// heading for, if any.
#pragma once

#include <cstdint>

#include "desktop/desktop.h"

namespace murvatel {

// Motion below this many pixels per tick on each axis is projected one step ahead.
inline constexpr std::int32_t SpeedLimit = 30;
// How far beyond an edge a probe lies, and how wide the corner blocks are.
inline constexpr std::int32_t EdgeMargin = 2;

enum class JumpSearch {
    Miss,           // no probe landed on another monitor
    Hit,            // CursorPoint now holds the target
    NoMonitorInfo,  // the rectangle of CurrentMonitor could not be read
};

// Probes at most four points beyond CurrentMonitor, which holds CursorPoint,
// and on a hit rewrites CursorPoint with the probe point. CursorPoint must
// differ from LastPos. Raises EIntOverflow where a coordinate would leave
// the signed 32-bit range.
JumpSearch FindJumpTarget(Desktop& desktop, bool CornersOnly, ScreenPoint LastPos,
                          MonitorHandle CurrentMonitor, ScreenPoint& CursorPoint);

}  // namespace murvatel
