// The work of one timer tick: look at the cursor and carry it across when it
// is stuck where a neighbouring monitor lies beyond.
#pragma once

#include "desktop/desktop.h"
#include "settings/options.h"

namespace murvatel {

// How often the cursor is looked at: one tick every 50 ms.
inline constexpr int TickIntervalMs = 50;

// What the watch remembers from one tick to the next.
struct WatchState {
    // Where the last tick left the cursor (the target, after a jump).
    ScreenPoint LastPos;
    // When the last jump was made, in days; 0.0 before the first.
    double LastJump = 0.0;
};

enum class TickOutcome {
    Rest,           // the cursor stands at LastPos
    NoCursor,       // its position could not be read
    Off,            // no monitor holds it
    NoMonitorInfo,  // its monitor's rectangle could not be read
    None,           // no target
    Move,           // carried to the target
    Hold,           // a target was found, the cool-down held the jump back
};

// The outcome as one lower-case word, as the replay tool prints it.
const char* OutcomeName(TickOutcome outcome);

// A tick that cannot read the cursor or its monitor's rectangle leaves the
// watch state as it was, so the next tick tries again. An EIntOverflow from
// the rules ends the tick in the same way and passes on to the caller.
TickOutcome CheckCursor(Desktop& desktop, const Settings& settings, WatchState& watch);

}  // namespace murvatel
