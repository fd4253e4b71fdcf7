#include "shell/x11/tick_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace murvatel {
namespace {

struct PaceCase {
    const char* name;
    bool hearsMotion;
    // One step a letter: 't' the server tells of something, 'r' a tick that
    // finds the pointer at rest, 'm' one that finds it moved (or held back).
    const char* steps;
    // After each step: 'T' ticking, 'w' waiting.
    const char* expected;
};

const PaceCase Cases[] = {
    {"at rest from the start: waits after the first tick", true, "r", "w"},
    {"moving: ticks on until a tick finds it at rest", true, "mmmr", "TTTw"},
    {"word while waiting starts the ticks, which run until a quiet tick at rest", true, "rtrr", "wTTw"},
    {"word between two ticks at rest keeps it ticking: a push against an edge", true, "rtrtrtrr", "wTTTTTTw"},
    {"word during a move is only noted", true, "mtmr", "TTTw"},
    {"a jump held back keeps the pointer off its last place: ticks until it comes", true, "rtmmmr", "wTTTTw"},
    {"word before a tick counts for that tick only", true, "trr", "TTw"},
    {"without word of device motion: ticks for ever", false, "rrtrmr", "TTTTTT"},
};

TEST(TickPace, TicksWhileThePointerMayMoveAndWaitsOnlyAfterAQuietRest) {
    for (const PaceCase& c : Cases) {
        TickPace pace(c.hearsMotion);
        EXPECT_TRUE(pace.Ticking()) << c.name;
        std::string seen;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 't') pace.Told();
            else pace.Ticked(*step == 'r');
            seen += pace.Ticking() ? 'T' : 'w';
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace murvatel
