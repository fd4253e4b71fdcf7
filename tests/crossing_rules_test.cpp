#include "unstick/crossing_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"

namespace murvatel {
namespace {

// Monitor A, handle 1, holds the cursor in every case; the others follow as 2, 3, ...
constexpr MonitorRect A{0, 0, 1920, 1080};

struct RuleCase {
    const char* name;
    std::vector<MonitorRect> others;
    ScreenPoint cursor;
    ScreenPoint last;
    bool cornersOnly;
    std::optional<ScreenPoint> target;
    std::vector<std::string> calls;  // every desktop call of the search, in order
};

const std::string RectA = "GetMonitorInfoW 1 -> 0 0 1920 1080";

const RuleCase Cases[] = {
    {"diagonal corner, fast motion", {{1920, 1080, 3840, 2160}}, {1919, 1079}, {1880, 1079}, false,
     ScreenPoint{1921, 1081}, {RectA, "MonitorFromPoint 1921 1081 -> 2"}},
    {"diagonal corner, straight down", {{1920, 1080, 3840, 2160}}, {1919, 1079}, {1919, 1040}, false,
     ScreenPoint{1921, 1081}, {RectA, "MonitorFromPoint 1921 1081 -> 2"}},
    {"diagonal corner, projection misses first", {{1920, 1080, 3840, 2160}}, {1919, 1079}, {1890, 1079}, false,
     ScreenPoint{1921, 1081},
     {"MonitorFromPoint 1948 1079 -> 0", RectA, "MonitorFromPoint 1921 1081 -> 2"}},
    {"diagonal corner, back from the held target", {{1920, 1080, 3840, 2160}}, {1919, 1079}, {1921, 1081},
     false, ScreenPoint{1921, 1081},
     {"MonitorFromPoint 1917 1077 -> 1", RectA, "MonitorFromPoint 1921 1081 -> 2"}},

    {"right neighbour two rows shorter", {{1920, 0, 3200, 1078}}, {1919, 1079}, {1880, 1079}, false,
     ScreenPoint{1921, 1077},
     {RectA, "MonitorFromPoint 1921 1081 -> 0", "MonitorFromPoint 1921 1077 -> 2"}},
    {"right neighbour two rows shorter, straight down", {{1920, 0, 3200, 1078}}, {1919, 1079}, {1919, 1040},
     false, ScreenPoint{1921, 1077},
     {RectA, "MonitorFromPoint 1921 1081 -> 0", "MonitorFromPoint 1921 1077 -> 2"}},
    {"left neighbour one row shorter", {{-1280, 0, 0, 1079}}, {0, 1079}, {40, 1079}, false,
     ScreenPoint{-2, 1078}, {RectA, "MonitorFromPoint -2 1081 -> 0", "MonitorFromPoint -2 1078 -> 2"}},
    {"left neighbour two rows shorter is out of reach", {{-1280, 0, 0, 1078}}, {0, 1079}, {40, 1079}, false,
     std::nullopt,
     {RectA, "MonitorFromPoint -2 1081 -> 0", "MonitorFromPoint -2 1078 -> 0", "MonitorFromPoint 2 1081 -> 0"}},

    {"right edge beyond a lower neighbour's top", {{1920, 200, 3200, 1224}}, {1919, 100}, {1880, 100}, false,
     std::nullopt, {RectA, "MonitorFromPoint 1921 100 -> 0"}},
    {"right edge crossed", {{1920, 200, 3200, 1224}}, {1919, 500}, {1880, 500}, false, ScreenPoint{1921, 500},
     {RectA, "MonitorFromPoint 1921 500 -> 2"}},
    {"right edge, straight down the last column", {{1920, 200, 3200, 1224}}, {1919, 500}, {1919, 470}, false,
     ScreenPoint{1921, 500}, {RectA, "MonitorFromPoint 1921 500 -> 2"}},
    {"right edge, coming back from the neighbour", {{1920, 200, 3200, 1224}}, {1919, 500}, {1950, 500}, false,
     std::nullopt, {RectA}},
    {"projection at its bound", {{1920, 200, 3200, 1224}}, {1919, 500}, {1890, 500}, false,
     ScreenPoint{1948, 500}, {"MonitorFromPoint 1948 500 -> 2"}},
    {"projection just past its bound", {{1920, 200, 3200, 1224}}, {1919, 500}, {1889, 500}, false,
     ScreenPoint{1921, 500}, {RectA, "MonitorFromPoint 1921 500 -> 2"}},
    {"projection to the left at its bound", {{-1920, 0, 0, 1080}}, {0, 500}, {29, 500}, false,
     ScreenPoint{-29, 500}, {"MonitorFromPoint -29 500 -> 2"}},
    {"left edge past the projection's bound", {{-1920, 0, 0, 1080}}, {0, 500}, {30, 500}, false,
     ScreenPoint{-2, 500}, {RectA, "MonitorFromPoint -2 500 -> 2"}},
    {"projection before the edge", {{1920, 200, 3200, 1224}}, {1900, 500}, {1875, 500}, false,
     ScreenPoint{1925, 500}, {"MonitorFromPoint 1925 500 -> 2"}},
    {"projection that stays on the monitor", {}, {1000, 500}, {971, 500}, false, std::nullopt,
     {"MonitorFromPoint 1029 500 -> 1", RectA}},
    {"first tick, from (0, 0)", {}, {10, 10}, {0, 0}, false, std::nullopt,
     {"MonitorFromPoint 20 20 -> 1", RectA}},

    {"top-left diagonal", {{-1920, -1080, 0, 0}}, {0, 0}, {40, 40}, false, ScreenPoint{-2, -2},
     {RectA, "MonitorFromPoint -2 -2 -> 2"}},
    {"top-left diagonal by projection", {{-1920, -1080, 0, 0}}, {0, 0}, {10, 10}, false, ScreenPoint{-10, -10},
     {"MonitorFromPoint -10 -10 -> 2"}},
    {"top edge below a gap", {{500, -1080, 2420, 0}}, {300, 0}, {300, 40}, false, std::nullopt,
     {RectA, "MonitorFromPoint 300 -2 -> 0"}},
    {"top edge crossed upward", {{500, -1080, 2420, 0}}, {600, 0}, {600, 40}, false, ScreenPoint{600, -2},
     {RectA, "MonitorFromPoint 600 -2 -> 2"}},
    {"top edge crossed while sliding along it", {{500, -1080, 2420, 0}}, {600, 0}, {560, 0}, false,
     ScreenPoint{600, -2}, {RectA, "MonitorFromPoint 600 -2 -> 2"}},
    {"top edge, moving down", {{500, -1080, 2420, 0}}, {600, 0}, {600, -40}, false, std::nullopt, {RectA}},
    {"top-left corner with nothing near", {{500, -1080, 2420, 0}}, {0, 0}, {40, 40}, false, std::nullopt,
     {RectA, "MonitorFromPoint -2 -2 -> 0", "MonitorFromPoint -2 2 -> 0", "MonitorFromPoint 2 -2 -> 0"}},
    {"top-right corner, monitor above ends short", {{1000, -1080, 1918, 0}}, {1919, 0}, {1880, 0}, false,
     ScreenPoint{1917, -2},
     {RectA, "MonitorFromPoint 1921 -2 -> 0", "MonitorFromPoint 1921 2 -> 0", "MonitorFromPoint 1917 -2 -> 2"}},
    {"top-right corner, straight up", {{1000, -1080, 1918, 0}}, {1919, 0}, {1919, 40}, false,
     ScreenPoint{1917, -2},
     {RectA, "MonitorFromPoint 1921 -2 -> 0", "MonitorFromPoint 1921 2 -> 0", "MonitorFromPoint 1917 -2 -> 2"}},
    {"top-right corner, moving down", {{1000, -1080, 1918, 0}}, {1919, 0}, {1880, -40}, false, std::nullopt,
     {RectA, "MonitorFromPoint 1921 -2 -> 0", "MonitorFromPoint 1921 2 -> 0"}},
    {"top-right corner, neighbour starts lower", {{1920, 2, 3200, 1080}}, {1919, 0}, {1880, 0}, false,
     ScreenPoint{1921, 2}, {RectA, "MonitorFromPoint 1921 -2 -> 0", "MonitorFromPoint 1921 2 -> 2"}},
    {"bottom-left corner moving right skips probe 2", {{-1280, 0, 0, 1079}}, {0, 1079}, {-40, 1079}, false,
     std::nullopt, {RectA, "MonitorFromPoint -2 1081 -> 0", "MonitorFromPoint 2 1081 -> 0"}},
    {"bottom-right corner moving left skips probe 2", {{1920, 0, 3200, 1078}}, {1919, 1079}, {1960, 1040},
     false, std::nullopt, {RectA, "MonitorFromPoint 1921 1081 -> 0", "MonitorFromPoint 1917 1081 -> 0"}},
    {"bottom-right corner moving up stops before probe 3", {}, {1919, 1079}, {1880, 1120}, false, std::nullopt,
     {RectA, "MonitorFromPoint 1921 1081 -> 0", "MonitorFromPoint 1921 1077 -> 0"}},

    {"corners only: mid edge", {{1920, 0, 3840, 1080}}, {1919, 500}, {1880, 500}, true, std::nullopt, {RectA}},
    {"corners only: no projection away from corners", {{1920, 0, 3840, 1080}}, {1919, 500}, {1890, 500}, true,
     std::nullopt, {RectA}},
    {"corners only, off: the same motion projects", {{1920, 0, 3840, 1080}}, {1919, 500}, {1890, 500}, false,
     ScreenPoint{1948, 500}, {"MonitorFromPoint 1948 500 -> 2"}},
    {"corners only: row Top + 2 passes", {{1920, 0, 3840, 1080}}, {1919, 2}, {1880, 2}, true,
     ScreenPoint{1921, 2}, {RectA, "MonitorFromPoint 1921 2 -> 2"}},
    {"corners only: row Top + 3 fails", {{1920, 0, 3840, 1080}}, {1919, 3}, {1880, 3}, true, std::nullopt,
     {RectA}},
    {"corners only: row Bottom - 2 passes", {{1920, 0, 3840, 1080}}, {1919, 1078}, {1880, 1078}, true,
     ScreenPoint{1921, 1078}, {RectA, "MonitorFromPoint 1921 1078 -> 2"}},
    {"corners only: row Bottom - 3 fails", {{1920, 0, 3840, 1080}}, {1919, 1077}, {1880, 1077}, true,
     std::nullopt, {RectA}},
    {"corners only: column Left + 2 passes", {}, {2, 1079}, {2, 1040}, true, std::nullopt,
     {RectA, "MonitorFromPoint 2 1081 -> 0"}},
    {"corners only: column Left + 3 fails", {}, {3, 1079}, {3, 1040}, true, std::nullopt, {RectA}},
    {"corners only: column Right - 2 passes", {}, {1918, 1079}, {1918, 1040}, true, std::nullopt,
     {RectA, "MonitorFromPoint 1918 1081 -> 0"}},
    {"corners only: column Right - 3 fails", {}, {1917, 1079}, {1917, 1040}, true, std::nullopt, {RectA}},
    {"corners only: inside the block but in no class", {{1920, 0, 3840, 1080}}, {1918, 1078}, {1880, 1078},
     true, std::nullopt, {RectA}},
    {"corners only: corner probes", {{1920, 0, 3840, 1080}}, {1919, 1079}, {1880, 1079}, true,
     ScreenPoint{1921, 1077}, {RectA, "MonitorFromPoint 1921 1081 -> 0", "MonitorFromPoint 1921 1077 -> 2"}},
};

class CrossingRules : public testing::TestWithParam<RuleCase> {};

TEST_P(CrossingRules, ProbesInOrderAndFindsTheTarget) {
    const RuleCase& c = GetParam();
    SimulatedDesktop desktop;
    const MonitorHandle current = desktop.AddMonitor(A);
    for (const MonitorRect& rect : c.others) desktop.AddMonitor(rect);

    ScreenPoint point = c.cursor;
    const JumpSearch result = FindJumpTarget(desktop, c.cornersOnly, c.last, current, point);

    std::vector<std::string> calls;
    for (const auto& call : desktop.calls) calls.push_back(Describe(call));
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(result, c.target ? JumpSearch::Hit : JumpSearch::Miss);
    EXPECT_EQ(point, c.target.value_or(c.cursor));
}

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

std::string TestName(const testing::TestParamInfo<RuleCase>& param) {
    std::string name;
    for (const char* p = param.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossingRules, testing::ValuesIn(Cases), TestName);

TEST(CrossingRulesShapes, OnePixelMonitorsUseTheFirstMatchingClass) {
    // One row tall: that row is the top row, so the bottom edge is never tried.
    SimulatedDesktop strip;
    const MonitorHandle row = strip.AddMonitor({0, 0, 1920, 1});
    ScreenPoint point{700, 0};
    EXPECT_EQ(FindJumpTarget(strip, false, {600, 0}, row, point), JumpSearch::Miss);
    EXPECT_EQ(Describe(strip.calls.back()), "MonitorFromPoint 700 -2 -> 0");

    // One column wide: its corner pixel is a left corner, so a neighbour that
    // the top-right corner's probe 2 would reach stays out of reach; on its
    // other rows the right edge comes first.
    SimulatedDesktop narrow;
    const MonitorHandle column = narrow.AddMonitor({0, 0, 1, 1080});
    narrow.AddMonitor({2, 0, 100, 1080});
    point = {0, 0};
    EXPECT_EQ(FindJumpTarget(narrow, false, {0, 40}, column, point), JumpSearch::Miss);
    point = {0, 500};
    EXPECT_EQ(FindJumpTarget(narrow, false, {0, 470}, column, point), JumpSearch::Hit);
    EXPECT_EQ(point, (ScreenPoint{2, 500}));
}

TEST(CrossingRulesFailures, UnreadableRectangleEndsTheSearch) {
    for (const bool cornersOnly : {false, true}) {
        SimulatedDesktop desktop;
        const MonitorHandle current = desktop.AddMonitor(A);
        desktop.AddMonitor({1920, 1080, 3840, 2160});
        desktop.failNextGetMonitorInfoW = true;
        ScreenPoint point{1919, 1079};
        EXPECT_EQ(FindJumpTarget(desktop, cornersOnly, {1880, 1079}, current, point), JumpSearch::NoMonitorInfo);
        EXPECT_EQ(point, (ScreenPoint{1919, 1079}));
        EXPECT_EQ(desktop.calls.size(), 1u) << "no probe without a rectangle";
    }
}

struct OverflowCase {
    const char* name;
    MonitorRect current;
    ScreenPoint cursor;
    ScreenPoint last;
    bool cornersOnly;
    std::size_t callsBefore;  // desktop calls made before the overflow
};

TEST(CrossingRulesOverflow, RaisesInsteadOfWrapping) {
    const OverflowCase cases[] = {
        {"probe beyond the right edge", {INT_MAX - 1000, 0, INT_MAX, 1080}, {INT_MAX - 1, 500}, {INT_MAX - 41, 500}, false, 1},
        {"probe above the top edge", {0, INT_MIN, 1920, 0}, {500, INT_MIN}, {500, INT_MIN + 40}, false, 1},
        {"doubling in the projection", {0, 0, (1 << 30) + 100, 1080}, {1 << 30, 500}, {(1 << 30) - 1, 500}, false, 0},
        {"motion beyond the range", {INT_MIN, 0, INT_MIN + 100, 100}, {INT_MIN + 10, 50}, {1000, 50}, false, 0},
        {"corner filter bound", {0, INT_MAX - 1, 10, INT_MAX}, {5, INT_MAX - 1}, {5, 0}, true, 1},
    };
    for (const OverflowCase& c : cases) {
        SimulatedDesktop desktop;
        const MonitorHandle current = desktop.AddMonitor(c.current);
        ScreenPoint point = c.cursor;
        EXPECT_THROW(FindJumpTarget(desktop, c.cornersOnly, c.last, current, point), EIntOverflow) << c.name;
        EXPECT_EQ(point, c.cursor) << c.name;
        EXPECT_EQ(desktop.calls.size(), c.callsBefore) << c.name;
    }
}

TEST(CrossingRulesOverflow, AHitEndsTheSearchBeforeAnOverflowingProbe) {
    // Probe 2 of this top-left corner would lie below row INT_MAX; probe 1 hits first.
    SimulatedDesktop desktop;
    const MonitorHandle current = desktop.AddMonitor({0, INT_MAX - 1, 100, INT_MAX});
    desktop.AddMonitor({-100, INT_MAX - 100, 0, INT_MAX - 2});
    ScreenPoint point{0, INT_MAX - 1};
    EXPECT_EQ(FindJumpTarget(desktop, false, {40, INT_MAX - 1}, current, point), JumpSearch::Hit);
    EXPECT_EQ(point, (ScreenPoint{-2, INT_MAX - 3}));
}

}  // namespace
}  // namespace murvatel
