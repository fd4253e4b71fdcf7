// When the X11 program looks at the pointer: every 50 ms while it may be
// moving, not at all while it rests and the server tells of nothing. A quiet
// tick, one with no word from the server since the tick before, ends the
// ticks when it finds nothing to wait for: the pointer where the last one
// left it, outside every monitor, or on another screen of the display. Word
// of a device's motion, of another program's warp or of a new layout starts
// them again.
#pragma once

#include "unstick/cursor_watch.h"

namespace murvatel {

class TickPace {
public:
    // Without word of the devices' motion a resting pointer is no sign that
    // nothing moves it, so it ticks for ever.
    explicit TickPace(bool hearsMotion) : hearsMotion_(hearsMotion) {}

    bool Ticking() const { return ticking_; }

    // The server told of something that may have moved the pointer. While
    // ticking it is only noted: the next tick looks anyway.
    void Told() { told_ = ticking_ = true; }

    // A tick has ended with that outcome. Outside every monitor or on
    // another screen nothing can be carried until the pointer moves, and
    // its motion is told of. A device pushed against an edge moves no
    // pointer but is still told of, so it keeps the ticks going. A jump held
    // back by the lag leaves the pointer short of where the tick left it (at
    // the target), so the next tick looks again: at a corner pixel the rules
    // probe whatever the motion and the jump comes once the lag is over; on
    // an edge they see a pointer moved back from the target and probe
    // nothing, and the jump comes at the next push that moves the pointer
    // there.
    void Ticked(TickOutcome outcome) {
        const bool still = outcome == TickOutcome::Rest || outcome == TickOutcome::Off || outcome == TickOutcome::NoCursor;
        ticking_ = !hearsMotion_ || !still || told_;
        told_ = false;
    }

private:
    bool hearsMotion_;
    bool ticking_ = true;  // the first ticks learn where the pointer is
    bool told_ = false;
};

}  // namespace murvatel
