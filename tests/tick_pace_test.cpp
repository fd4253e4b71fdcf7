#include "shell/x11/tick_pace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace murvatel {
namespace {

struct PaceCase {
    const char* name;
    bool hearsMotion;
    // One step a letter: 't' the server tells of something; a tick that
    // finds the pointer 'r' at rest, 'o' outside every monitor, 'n' on
    // another screen, 'i' on a monitor whose rectangle could not be read,
    // 'm' moved, 'h' with its jump held back.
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
    {"a jump held back ticks on, as the pointer is short of where the tick left it", true, "thhhr", "TTTTw"},
    {"outside every monitor: waits after a quiet tick there", true, "mooo", "Twww"},
    {"outside every monitor: motion there keeps it ticking until a quiet tick", true, "otototoo", "wTTTTTTw"},
    {"on another screen: waits after a quiet tick there", true, "tnnr", "TTww"},
    {"a monitor that could not be read: ticks on to read it again", true, "iiir", "TTTw"},
    {"without word of device motion: ticks for ever", false, "rrtrmrono", "TTTTTTTTT"},
};

const std::map<char, TickOutcome> Outcomes{
    {'r', TickOutcome::Rest}, {'o', TickOutcome::Off},  {'n', TickOutcome::NoCursor}, {'i', TickOutcome::NoMonitorInfo},
    {'m', TickOutcome::Move}, {'h', TickOutcome::Hold},
};

TEST(TickPace, TicksWhileThePointerMayMoveAndWaitsOnlyAfterAQuietRest) {
    for (const PaceCase& c : Cases) {
        TickPace pace(c.hearsMotion);
        EXPECT_TRUE(pace.Ticking()) << c.name;
        std::string seen;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 't') pace.Told();
            else pace.Ticked(Outcomes.at(*step));
            seen += pace.Ticking() ? 'T' : 'w';
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace murvatel
