#include "unstick/cursor_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"

namespace murvatel {
namespace {

constexpr double MsPerDayD = MsPerDay;

// A running watch on the simulated desktop: A = (0, 0, 1920, 1080) with a
// diagonal neighbour at its bottom-right corner and a lower neighbour on its right.
class CursorWatch : public testing::Test {
protected:
    CursorWatch() {
        desktop.AddMonitor({0, 0, 1920, 1080});
        desktop.AddMonitor({1920, 1080, 3840, 2160});
        desktop.AddMonitor({1920, 200, 3200, 1079});
    }

    // The user puts the cursor at the point (or leaves it), one tick runs,
    // and 50 ms pass.
    TickOutcome Tick(std::optional<ScreenPoint> moveTo = std::nullopt) {
        if (moveTo) desktop.cursor = *moveTo;
        desktop.calls.clear();
        const TickOutcome outcome = CheckCursor(desktop, settings, watch);
        desktop.clockMs += 50;
        return outcome;
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        for (const auto& call : desktop.calls) lines.push_back(Describe(call));
        return lines;
    }

    void SetLagMs(int ms) { settings.JumpLag = ms / MsPerDayD; }

    SimulatedDesktop desktop;
    Settings settings;
    WatchState watch;
};

constexpr ScreenPoint Corner{1919, 1079};
constexpr ScreenPoint BeyondCorner{1921, 1081};
constexpr ScreenPoint RightEdge{1919, 500};

TEST_F(CursorWatch, RestingCursorCostsOneCallOnly) {
    // At start LastPos is (0, 0): a cursor resting there is passed over.
    EXPECT_EQ(Tick(ScreenPoint{0, 0}), TickOutcome::Rest);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetCursorPos -> 0 0"}));

    EXPECT_EQ(Tick(ScreenPoint{1000, 500}), TickOutcome::None);
    EXPECT_EQ(watch.LastPos, (ScreenPoint{1000, 500}));
    EXPECT_EQ(Tick(), TickOutcome::Rest);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(CursorWatch, JumpsWithoutCoolDownAndNeverReadsTheClock) {
    Tick(ScreenPoint{1880, 1079});
    EXPECT_EQ(Tick(Corner), TickOutcome::Move);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetCursorPos -> 1919 1079", "MonitorFromPoint 1919 1079 -> 1",
                                                 "GetMonitorInfoW 1 -> 0 0 1920 1080",
                                                 "MonitorFromPoint 1921 1081 -> 2", "SetCursorPos 1921 1081"}));
    EXPECT_EQ(desktop.cursor, BeyondCorner);
    EXPECT_EQ(watch.LastPos, BeyondCorner);
    EXPECT_EQ(watch.LastJump, 0.0);
    // Left where it was set, the cursor is at LastPos on the next tick.
    EXPECT_EQ(Tick(), TickOutcome::Rest);
}

TEST_F(CursorWatch, OffMonitorKeepsTheOlderLastPos) {
    Tick(ScreenPoint{1000, 500});
    EXPECT_EQ(Tick(ScreenPoint{5000, 5000}), TickOutcome::Off);
    EXPECT_EQ(watch.LastPos, (ScreenPoint{1000, 500}));
    EXPECT_EQ(Calls().size(), 2u);
    // The next motion is measured from the older LastPos: (1000, 500) to
    // (1010, 500) projects, a miss on A.
    EXPECT_EQ(Tick(ScreenPoint{1010, 500}), TickOutcome::None);
    EXPECT_EQ(Calls()[2], "MonitorFromPoint 1020 500 -> 1");
}

TEST_F(CursorWatch, CoolDownHoldsASecondJumpBack) {
    SetLagMs(500);
    // Each clock reading is 1 ms after the one before, so the two readings
    // of a jump differ.
    desktop.clockStepMs = 1;
    Tick(ScreenPoint{1880, 1079});

    // The first jump after start-up always passes: LastJump is 0.0.
    EXPECT_EQ(Tick(Corner), TickOutcome::Move);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetCursorPos -> 1919 1079", "MonitorFromPoint 1919 1079 -> 1",
                                                 "GetMonitorInfoW 1 -> 0 0 1920 1080",
                                                 "MonitorFromPoint 1921 1081 -> 2", "Now -> 46372.000000578701",
                                                 "Now -> 46372.000000590277", "SetCursorPos 1921 1081"}));
    const double jumpedAt = watch.LastJump;
    EXPECT_EQ(jumpedAt, desktop.calls[5].time) << "the second reading is kept";

    // 200 ms later: held back, but LastPos becomes the target.
    desktop.clockMs += 150;
    Tick(ScreenPoint{1880, 1079});
    EXPECT_EQ(Tick(Corner), TickOutcome::Hold);
    EXPECT_EQ(desktop.cursor, Corner);
    EXPECT_EQ(watch.LastPos, BeyondCorner);
    EXPECT_EQ(watch.LastJump, jumpedAt);

    // Resting on the corner, it is tried again every tick and jumps on the
    // first tick at which LastJump + JumpLag is behind the clock.
    int holds = 0;
    while (Tick() == TickOutcome::Hold) ++holds;
    EXPECT_EQ(desktop.cursor, BeyondCorner);
    const std::int64_t jumpedMs = desktop.clockMs - 50;
    EXPECT_GE(jumpedMs - static_cast<std::int64_t>(jumpedAt * MsPerDayD + 0.5), 500);
    EXPECT_LE(jumpedMs - static_cast<std::int64_t>(jumpedAt * MsPerDayD + 0.5), 550);
    EXPECT_GT(holds, 0);
}

TEST_F(CursorWatch, HeldBackOnAnEdgeWaitsForTheUser) {
    SetLagMs(500);
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Move);  // to (1921, 500)
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Hold);
    // From the target back to the cursor points away from the edge: nothing found.
    EXPECT_EQ(Tick(), TickOutcome::None);
    EXPECT_EQ(watch.LastPos, RightEdge);
    desktop.clockMs += 1000;
    EXPECT_EQ(Tick(), TickOutcome::Rest);
    EXPECT_EQ(desktop.cursor, RightEdge);
}

TEST_F(CursorWatch, CoolDownFollowsTheWallClock) {
    SetLagMs(500);
    desktop.clockStepMs = 1;
    Tick(ScreenPoint{1880, 500});
    ASSERT_EQ(Tick(RightEdge), TickOutcome::Move);

    // The clock is set back an hour: a reading before the last jump ends the
    // cool-down, and the jump stamps the second reading.
    desktop.clockMs -= 3'600'000;
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Move);
    EXPECT_EQ(watch.LastJump, desktop.calls[5].time);
    // From there the cool-down runs as always.
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Hold);

    // Set forward, it shortens the cool-down.
    desktop.clockMs += 3'600'000;
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Move);
}

TEST_F(CursorWatch, OnlyAReadingBeforeTheLastJumpEndsTheCoolDown) {
    struct Case {
        const char* what;
        std::int64_t nowMs;
        TickOutcome expected;
    };
    constexpr std::int64_t LastJumpMs = 46'372 * MsPerDay + 1'000;
    static constexpr Case cases[] = {
        {"the reading equal to the last jump", LastJumpMs, TickOutcome::Hold},
        {"one ms after it, inside the cool-down", LastJumpMs + 1, TickOutcome::Hold},
        {"one ms before it: the clock went back", LastJumpMs - 1, TickOutcome::Move},
    };
    for (const Case& c : cases) {
        SetLagMs(500);
        watch = {.LastPos = {1880, 500}, .LastJump = DaysFromMs(LastJumpMs)};
        desktop.clockMs = c.nowMs;
        desktop.cursor = {1880, 500};
        EXPECT_EQ(Tick(RightEdge), c.expected) << c.what;
    }
}

TEST_F(CursorWatch, CoolDownIsStrictAndSumsInExtendedPrecision) {
    struct Case {
        const char* what;
        std::int64_t lastJumpMs;
        int lagMs;
        std::int64_t nowMs;
        TickOutcome expected;
    };
    constexpr std::int64_t Day = 46'372 * MsPerDay;
    static constexpr Case cases[] = {
        // 46372 + 0.5 is exact in every precision and equals the reading.
        {"sum equal to the reading", Day, 43'200'000, Day + 43'200'000, TickOutcome::Hold},
        {"sum one ms below the reading", Day, 43'200'000, Day + 43'200'001, TickOutcome::Move},
        // The lag of 1 ms is 1590.73 units in the last place of a double near
        // 46372 days, the reading 1 ms later is 1591 units on: the double sum
        // rounds onto the reading, the 64-bit-significand sum stays below it.
        {"sum below the reading only in extended precision", Day, 1, Day + 1, TickOutcome::Move},
    };
    for (const Case& c : cases) {
        SetLagMs(c.lagMs);
        watch = {.LastPos = {1880, 500}, .LastJump = DaysFromMs(c.lastJumpMs)};
        desktop.clockMs = c.nowMs;
        desktop.cursor = {1880, 500};
        EXPECT_EQ(Tick(RightEdge), c.expected) << c.what;
    }
}

TEST_F(CursorWatch, FailedReadsLeaveTheStateForTheNextTick) {
    Tick(ScreenPoint{1880, 1079});
    const WatchState before = watch;

    desktop.failNextGetCursorPos = true;
    EXPECT_EQ(Tick(Corner), TickOutcome::NoCursor);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(watch.LastPos, before.LastPos);

    desktop.failNextGetMonitorInfoW = true;
    EXPECT_EQ(Tick(), TickOutcome::NoMonitorInfo);
    EXPECT_EQ(Calls().size(), 3u) << "no probe without a rectangle";
    EXPECT_EQ(watch.LastPos, before.LastPos);

    EXPECT_EQ(Tick(), TickOutcome::Move);
    EXPECT_EQ(desktop.cursor, BeyondCorner);
}

TEST_F(CursorWatch, OverflowEndsTheTickAndLeavesTheState) {
    SimulatedDesktop far;
    far.AddMonitor({0, 0, (1 << 30) + 100, 1080});
    far.cursor = {1 << 30, 500};
    watch.LastPos = {(1 << 30) - 1, 500};
    const WatchState before = watch;
    EXPECT_THROW(CheckCursor(far, settings, watch), EIntOverflow);
    EXPECT_EQ(watch.LastPos, before.LastPos);
    EXPECT_EQ(watch.LastJump, before.LastJump);
    EXPECT_EQ(far.cursor, (ScreenPoint{1 << 30, 500}));
}

TEST_F(CursorWatch, LayoutChangesTakeEffectOnTheNextTick) {
    Tick(ScreenPoint{1880, 1079});
    desktop.ClearMonitors();
    desktop.AddMonitor({0, 0, 1920, 1080});
    EXPECT_EQ(Tick(Corner), TickOutcome::None);
    desktop.AddMonitor({1920, 0, 3840, 1080});
    Tick(ScreenPoint{1880, 500});
    EXPECT_EQ(Tick(RightEdge), TickOutcome::Move);
    EXPECT_EQ(desktop.cursor, (ScreenPoint{1921, 500}));
}

}  // namespace
}  // namespace murvatel
