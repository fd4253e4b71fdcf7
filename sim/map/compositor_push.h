// Where a Wayland compositor's own rule takes a cursor that the mouse pushes
// out of a monitor: KWin's, or wlroots' (sway, Hyprland). Murvatel does not
// run there, so the compositor alone decides.
#pragma once

#include <vector>

#include "desktop/desktop.h"
#include "sim/map/desktop_rule.h"
#include "sim/map/map.h"

namespace murvatel::sim {

// One push is a run of relative motions of this many pixels each, straight
// out of the monitor (at a corner, this many along both axes). A step of
// one or two pixels never reaches a neighbour that is not right beside the
// pixel, and a barrier would let it out onto the pixel it left; ten is a
// mouse moved briskly, not a jump.
constexpr int PushStep = 10;

// KWin's barriers: a crossing from within this many pixels (the sum of the
// distances along both axes) of a corner of the monitor left takes the
// corner barrier's push, when it is on.
constexpr int CornerReach = 15;
constexpr int CornerBarrierPush = 2000;

// What the compositor of `rule` (Kwin or Wlroots) does to a cursor at
// `pixel` of monitor `monitor` (counted from 0) pushed in `out` for ever:
// Crosses when it leaves that monitor, with the monitor it lands on,
// numbered from 1 (the first listed that holds the pixel), and the push a
// barrier takes first, in pixels of motion: PushStep for each motion before
// the one that passes it (0 for none); or Stops when it stays on the
// monitor for ever. KWin, motion by motion:
// the output nearest the motion's end (by squared distance to its pixels,
// the first listed on a tie) holds it, both axes clamped into it; when that
// output does not hold the cursor already, the cursor is clamped back onto
// the output that does, and moves there, while the overshoot (the clamped
// end less the pixel clamped back to) adds up, until the sum has passed
// the barrier; the motion that passes it lands almost its whole length
// beyond, and is dropped where that lies on no output. wlroots: a motion
// that ends on no output ends at the closest pixel of the closest output
// (the last listed on a tie), with no barrier.
Outcome CompositorPush(const std::vector<MonitorRect>& monitors, const DesktopRule& rule, std::size_t monitor,
                       ScreenPoint pixel, Direction out);

}  // namespace murvatel::sim
