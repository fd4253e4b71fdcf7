// The map against outcomes worked out by hand on a table of layouts, and
// every pixel of every edge and corner against one tick of CheckCursor run
// there on seeded random small layouts (touching, gapped, overlapping, nested
// and identical monitors, at the origin, at both ends of the range and across
// +-2^30); each stop told stuck between monitors or outer by the monitors that
// face it; the summary line and the verdict's sentences, every move it
// advises applied and the moved layout judged pixel by pixel, on a table and
// on random layouts; and the SVG holding exactly the text map's lines, each
// in a <title>.
#include "sim/map/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {
namespace {

constexpr std::int32_t Max = INT32_MAX;
constexpr std::int32_t Min = INT32_MIN;

struct MapCase {
    const char* name;
    std::vector<MonitorRect> monitors;
    bool cornersOnly;
    const char* summary;  // worked out by hand from the crossing rules
};

const MapCase Cases[] = {
    {"diagonal neighbour: only the touching corners are carried",
     {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}},
     false,
     R"(monitor 1 0 0 1920 1080
edge 1 top 1..1918 outer
edge 1 right 1..1078 outer
edge 1 bottom 1..1918 outer
edge 1 left 1..1078 outer
corner 1 top-left outer
corner 1 top-right outer
corner 1 bottom-right carried 2
corner 1 bottom-left outer
monitor 2 1920 1080 3840 2160
edge 2 top 1921..3838 outer
edge 2 right 1081..2158 outer
edge 2 bottom 1921..3838 outer
edge 2 left 1081..2158 outer
corner 2 top-left carried 1
corner 2 top-right outer
corner 2 bottom-right outer
corner 2 bottom-left outer
summary corners carried 2 of 2, edge pixels carried 0 of 0
)"},
    // The last row of the first monitor has no neighbour pixel beyond it, but
    // probe 2 of each corner reaches two rows inward.
    {"right neighbour two rows shorter",
     {{0, 0, 1920, 1080}, {1920, 0, 3200, 1078}},
     false,
     R"(monitor 1 0 0 1920 1080
edge 1 top 1..1918 outer
edge 1 right 1..1077 crosses 2
edge 1 right 1078..1078 stops
edge 1 bottom 1..1918 outer
edge 1 left 1..1078 outer
corner 1 top-left outer
corner 1 top-right crosses 2
corner 1 bottom-right carried 2
corner 1 bottom-left outer
monitor 2 1920 0 3200 1078
edge 2 top 1921..3198 outer
edge 2 right 1..1076 outer
edge 2 bottom 1921..3198 outer
edge 2 left 1..1076 crosses 1
corner 2 top-left crosses 1
corner 2 top-right outer
corner 2 bottom-right outer
corner 2 bottom-left crosses 1
summary corners carried 1 of 1, edge pixels carried 0 of 1
)"},
    // Mirrored, the bottom-left corner's probe 2 lies one row lower than the
    // bottom-right's: one row shorter is reached, two rows are not.
    {"left neighbour one row shorter",
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1079}},
     false,
     R"(monitor 1 0 0 1920 1080
edge 1 top 1..1918 outer
edge 1 right 1..1078 outer
edge 1 bottom 1..1918 outer
edge 1 left 1..1078 crosses 2
corner 1 top-left crosses 2
corner 1 top-right outer
corner 1 bottom-right outer
corner 1 bottom-left carried 2
monitor 2 -1280 0 0 1079
edge 2 top -1279..-2 outer
edge 2 right 1..1077 crosses 1
edge 2 bottom -1279..-2 outer
edge 2 left 1..1077 outer
corner 2 top-left outer
corner 2 top-right crosses 1
corner 2 bottom-right crosses 1
corner 2 bottom-left outer
summary corners carried 1 of 1, edge pixels carried 0 of 0
)"},
    {"left neighbour two rows shorter",
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1078}},
     false,
     R"(monitor 1 0 0 1920 1080
edge 1 top 1..1918 outer
edge 1 right 1..1078 outer
edge 1 bottom 1..1918 outer
edge 1 left 1..1077 crosses 2
edge 1 left 1078..1078 stops
corner 1 top-left crosses 2
corner 1 top-right outer
corner 1 bottom-right outer
corner 1 bottom-left stops
monitor 2 -1280 0 0 1078
edge 2 top -1279..-2 outer
edge 2 right 1..1076 crosses 1
edge 2 bottom -1279..-2 outer
edge 2 left 1..1076 outer
corner 2 top-left outer
corner 2 top-right crosses 1
corner 2 bottom-right crosses 1
corner 2 bottom-left outer
summary corners carried 0 of 1, edge pixels carried 0 of 1
)"},
    {"offset neighbours, the example layout",
     {{0, 0, 1920, 1080}, {1920, 200, 3200, 1224}, {3200, 1224, 4480, 2024}},
     false,
     R"(monitor 1 0 0 1920 1080
edge 1 top 1..1918 outer
edge 1 right 1..199 stops
edge 1 right 200..1078 crosses 2
edge 1 bottom 1..1918 outer
edge 1 left 1..1078 outer
corner 1 top-left outer
corner 1 top-right stops
corner 1 bottom-right crosses 2
corner 1 bottom-left outer
monitor 2 1920 200 3200 1224
edge 2 top 1921..3198 outer
edge 2 right 201..1222 outer
edge 2 bottom 1921..3198 outer
edge 2 left 201..1079 crosses 1
edge 2 left 1080..1222 stops
corner 2 top-left crosses 1
corner 2 top-right outer
corner 2 bottom-right carried 3
corner 2 bottom-left stops
monitor 3 3200 1224 4480 2024
edge 3 top 3201..4478 outer
edge 3 right 1225..2022 outer
edge 3 bottom 3201..4478 outer
edge 3 left 1225..2022 outer
corner 3 top-left carried 2
corner 3 top-right outer
corner 3 bottom-right outer
corner 3 bottom-left outer
summary corners carried 2 of 4, edge pixels carried 0 of 342
)"},
    {"a gap of one column is jumped",
     {{0, 0, 100, 100}, {101, 0, 201, 100}},
     false,
     R"(monitor 1 0 0 100 100
edge 1 top 1..98 outer
edge 1 right 1..98 carried 2
edge 1 bottom 1..98 outer
edge 1 left 1..98 outer
corner 1 top-left outer
corner 1 top-right carried 2
corner 1 bottom-right carried 2
corner 1 bottom-left outer
monitor 2 101 0 201 100
edge 2 top 102..199 outer
edge 2 right 1..98 outer
edge 2 bottom 102..199 outer
edge 2 left 1..98 carried 1
corner 2 top-left carried 1
corner 2 top-right outer
corner 2 bottom-right outer
corner 2 bottom-left carried 1
summary corners carried 4 of 4, edge pixels carried 196 of 196
)"},
    // With "corners" only the blocks at the corners are carried: rows 0 to 2
    // and 98 to 99, the bottom block one row narrower.
    {"a gap of one column with corners",
     {{0, 0, 100, 100}, {101, 0, 201, 100}},
     true,
     R"(monitor 1 0 0 100 100
edge 1 top 1..98 outer
edge 1 right 1..2 carried 2
edge 1 right 3..97 stops
edge 1 right 98..98 carried 2
edge 1 bottom 1..98 outer
edge 1 left 1..98 outer
corner 1 top-left outer
corner 1 top-right carried 2
corner 1 bottom-right carried 2
corner 1 bottom-left outer
monitor 2 101 0 201 100
edge 2 top 102..199 outer
edge 2 right 1..98 outer
edge 2 bottom 102..199 outer
edge 2 left 1..2 carried 1
edge 2 left 3..97 stops
edge 2 left 98..98 carried 1
corner 2 top-left carried 1
corner 2 top-right outer
corner 2 bottom-right outer
corner 2 bottom-left carried 1
summary corners carried 4 of 4, edge pixels carried 6 of 196
)"},
    // A monitor one row tall has no left or right edge, and its one row is
    // both its top and its bottom edge; a 2 x 2 monitor has only corners; an
    // empty rectangle has neither.
    {"tiny monitors",
     {{0, 0, 3, 1}, {0, 1, 3, 4}, {10, 10, 12, 12}, {20, 20, 20, 30}},
     false,
     R"(monitor 1 0 0 3 1
edge 1 top 1..1 outer
edge 1 bottom 1..1 crosses 2
corner 1 top-left outer
corner 1 top-right outer
corner 1 bottom-right crosses 2
corner 1 bottom-left crosses 2
monitor 2 0 1 3 4
edge 2 top 1..1 crosses 1
edge 2 right 2..2 outer
edge 2 bottom 1..1 outer
edge 2 left 2..2 outer
corner 2 top-left crosses 1
corner 2 top-right crosses 1
corner 2 bottom-right stops
corner 2 bottom-left outer
monitor 3 10 10 12 12
corner 3 top-left stops
corner 3 top-right outer
corner 3 bottom-right outer
corner 3 bottom-left outer
monitor 4 20 20 20 30
summary corners carried 0 of 2, edge pixels carried 0 of 0
)"},
    // The rules take a one-pixel monitor's pixel as a top-left corner, whose
    // first probe lies diagonally up and left whichever way it is pushed; the
    // big monitor's corner probes pass two pixels beyond the small one.
    {"one pixel diagonal to a monitor",
     {{0, 0, 100, 100}, {100, 100, 101, 101}},
     false,
     R"(monitor 1 0 0 100 100
edge 1 top 1..98 outer
edge 1 right 1..98 outer
edge 1 bottom 1..98 outer
edge 1 left 1..98 outer
corner 1 top-left outer
corner 1 top-right outer
corner 1 bottom-right stops
corner 1 bottom-left outer
monitor 2 100 100 101 101
corner 2 top-left carried 1
corner 2 top-right carried 1
corner 2 bottom-right carried 1
corner 2 bottom-left carried 1
summary corners carried 4 of 5, edge pixels carried 0 of 0
)"},
    // Probes beyond the ends of the range raise the overflow error. Monitor 2
    // is narrower than a push: its last position is clamped to the range,
    // the slower motion is projected and the doubling overflows. Monitor 3,
    // one column wide at the lowest column, cannot be entered moving right.
    {"monitors at the ends of the range",
     {{Max - 100, 0, Max, 100}, {Min, 0, Min + 20, 100}, {Min, 200, Min + 1, 300}},
     false,
     R"(monitor 1 2147483547 0 2147483647 100
edge 1 top 2147483548..2147483645 outer
edge 1 right 1..98 error
edge 1 bottom 2147483548..2147483645 outer
edge 1 left 1..98 stops
corner 1 top-left stops
corner 1 top-right error
corner 1 bottom-right error
corner 1 bottom-left stops
monitor 2 -2147483648 0 -2147483628 100
edge 2 top -2147483647..-2147483630 outer
edge 2 right 1..98 error
edge 2 bottom -2147483647..-2147483630 stops
edge 2 left 1..98 error
corner 2 top-left error
corner 2 top-right stops
corner 2 bottom-right stops
corner 2 bottom-left error
monitor 3 -2147483648 200 -2147483647 300
edge 3 right 201..298 outer
edge 3 left 201..298 error
corner 3 top-left error
corner 3 top-right error
corner 3 bottom-right error
corner 3 bottom-left error
summary corners carried 0 of 4, edge pixels carried 0 of 116
)"},
    // A projector mirroring the top-left of a larger panel: the pixels that
    // both hold are the first monitor's for the watch, so where the panel's
    // edges run through the projector's corners the watch works from those
    // corners, and carries the cursor even where it lands on the panel again.
    {"a smaller monitor at the origin of a larger one",
     {{0, 0, 1024, 768}, {0, 0, 1920, 1080}},
     false,
     R"(monitor 1 0 0 1024 768
edge 1 top 1..1022 outer
edge 1 right 1..766 crosses 2
edge 1 bottom 1..1022 crosses 2
edge 1 left 1..766 outer
corner 1 top-left outer
corner 1 top-right crosses 2
corner 1 bottom-right crosses 2
corner 1 bottom-left crosses 2
monitor 2 0 0 1920 1080
edge 2 top 1..1022 outer
edge 2 top 1023..1023 carried 2
edge 2 top 1024..1918 outer
edge 2 right 1..1078 outer
edge 2 bottom 1..1918 outer
edge 2 left 1..766 outer
edge 2 left 767..767 carried 2
edge 2 left 768..1078 outer
corner 2 top-left outer
corner 2 top-right outer
corner 2 bottom-right outer
corner 2 bottom-left outer
summary corners carried 0 of 0, edge pixels carried 2 of 2
)"},
    // A side spanning the range is mapped as a few runs; the neighbour above
    // splits the top edge in the middle of the range.
    {"a monitor across the whole range",
     {{Min, 0, Max, 1080}, {0, -100, 100, 0}},
     false,
     R"(monitor 1 -2147483648 0 2147483647 1080
edge 1 top -2147483647..-1 stops
edge 1 top 0..99 crosses 2
edge 1 top 100..2147483645 stops
edge 1 right 1..1078 error
edge 1 bottom -2147483647..2147483645 outer
edge 1 left 1..1078 error
corner 1 top-left error
corner 1 top-right error
corner 1 bottom-right error
corner 1 bottom-left error
monitor 2 0 -100 100 0
edge 2 top 1..98 outer
edge 2 right -99..-2 outer
edge 2 bottom 1..98 crosses 1
edge 2 left -99..-2 outer
corner 2 top-left outer
corner 2 top-right outer
corner 2 bottom-right crosses 1
corner 2 bottom-left crosses 1
summary corners carried 0 of 0, edge pixels carried 0 of 4294967193
)"},
};

// The text of every <title>, in the order they appear.
std::vector<std::string> Titles(const std::string& svg) {
    std::vector<std::string> lines;
    const std::string open = "<title>";
    for (auto at = svg.find(open); at != std::string::npos; at = svg.find(open, at)) {
        at += open.size();
        const auto end = svg.find("</title>", at);
        lines.push_back(svg.substr(at, end - at));
    }
    return lines;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

class MapTest : public testing::TestWithParam<MapCase> {};

TEST_P(MapTest, SummaryHasTheRulesOutcomes) {
    const MapCase& c = GetParam();
    EXPECT_EQ(Summary(MapLayout(c.monitors, c.cornersOnly)), c.summary);
}

TEST_P(MapTest, EveryDrawnMonitorRunAndCornerIsTitledWithItsLine) {
    const MapCase& c = GetParam();
    const auto map = MapLayout(c.monitors, c.cornersOnly);
    auto drawn = Titles(MapSvg(map, c.cornersOnly, {}));
    auto summary = Lines(Summary(map));
    summary.pop_back();  // the summary line, drawn as the verdict
    std::sort(drawn.begin(), drawn.end());
    std::sort(summary.begin(), summary.end());
    EXPECT_EQ(drawn, summary);
}

TEST_P(MapTest, TheLegendHasAnErrorRowOnlyWhereTheMapShowsAnError) {
    const MapCase& c = GetParam();
    const auto map = MapLayout(c.monitors, c.cornersOnly);
    const bool errorShown = MapSvg(map, c.cornersOnly, {}).find("data-legend=\"error\"") != std::string::npos;
    EXPECT_EQ(errorShown, std::string(c.summary).find(" error\n") != std::string::npos);
}

// The layout as script lines, to replay a layout on which the map and the
// watch differ.
std::string ScriptOf(const std::vector<MonitorRect>& monitors, bool cornersOnly) {
    std::string script = cornersOnly ? "options murvatel corners\n" : "";
    for (const MonitorRect& r : monitors) {
        script += "monitor " + std::to_string(r.Left) + ' ' + std::to_string(r.Top) + ' ' + std::to_string(r.Right) +
                  ' ' + std::to_string(r.Bottom) + '\n';
    }
    return script;
}

// What a user sees when pushing the cursor out at `pixel`, found the long
// way. The system lets the cursor onto the first listed monitor that holds
// the next pixel out: straight out of an edge pixel; out of a corner pixel
// along its row, else along its column, as a cursor slid along either edge
// goes on. Otherwise one tick of the watch on a desktop of these monitors,
// the cursor arriving at the pixel from 40 pixels inside (diagonally at a
// corner; from the range's last pixel near its ends).
Outcome PushedByHand(const std::vector<MonitorRect>& monitors, bool cornersOnly, ScreenPoint pixel, Direction out,
                     bool edge) {
    const auto holder = [&](std::int64_t x, std::int64_t y) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const MonitorRect& r = monitors[i];
            if (r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return static_cast<int>(i + 1);
        }
        return 0;
    };
    const std::vector<Direction> steps = edge ? std::vector{out} : std::vector{Direction{out.dx, 0}, Direction{0, out.dy}};
    for (const Direction step : steps) {
        if (const int beyond = holder(std::int64_t{pixel.X} + step.dx, std::int64_t{pixel.Y} + step.dy)) {
            return {Outcome::Kind::Crosses, beyond};
        }
    }
    const auto from = [](std::int32_t v, int d) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} - 40 * d, Min, Max));
    };
    SimulatedDesktop desktop;
    for (const MonitorRect& r : monitors) desktop.AddMonitor(r);
    desktop.cursor = pixel;
    WatchState watch{.LastPos = {from(pixel.X, out.dx), from(pixel.Y, out.dy)}};
    try {
        if (CheckCursor(desktop, Settings{.CornersOnly = cornersOnly}, watch) == TickOutcome::Move) {
            return {Outcome::Kind::Carried, holder(watch.LastPos.X, watch.LastPos.Y)};
        }
    } catch (const EIntOverflow&) {
        return {Outcome::Kind::Error};
    }
    return {Outcome::Kind::Stops};
}

// Whether a stop pushed in `out` on monitor `self` is stuck between
// monitors rather than outer, found the long way: some other monitor that
// holds a pixel lies wholly beyond a line the push crosses, overlapping the
// monitor's rows for the left and right lines and its columns for the top
// and bottom lines; or, for a push past a corner, beyond both lines.
bool StuckBetweenMonitors(const std::vector<MonitorRect>& monitors, std::size_t self, Direction out) {
    const MonitorRect& m = monitors[self];
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorRect& n = monitors[i];
        if (i == self || n.Left >= n.Right || n.Top >= n.Bottom) continue;
        const bool pastColumns = (out.dx > 0 && n.Left >= m.Right) || (out.dx < 0 && n.Right <= m.Left);
        const bool pastRows = (out.dy > 0 && n.Top >= m.Bottom) || (out.dy < 0 && n.Bottom <= m.Top);
        const bool sameRows = n.Top < m.Bottom && n.Bottom > m.Top;
        const bool sameColumns = n.Left < m.Right && n.Right > m.Left;
        if ((pastColumns && sameRows) || (pastRows && sameColumns) || (pastColumns && pastRows)) return true;
    }
    return false;
}

// The map's lines with each run cut into single pixels.
std::string PixelLines(const std::vector<MonitorMap>& map) {
    std::string lines;
    for (const MonitorMap& monitor : map) {
        for (const EdgeRun& run : monitor.runs) {
            for (std::int64_t along = run.From; along <= run.To; ++along) {
                const auto pixel = static_cast<std::int32_t>(along);
                lines += EdgeLine(monitor, {run.side, pixel, pixel, run.outcome}) + '\n';
            }
        }
        for (std::size_t c = 0; c < monitor.corners.size(); ++c) {
            lines += CornerLine(monitor, static_cast<Corner>(c)) + '\n';
        }
    }
    return lines;
}

// How a pixel of a monitor (counted from 0) is pushed out by hand: in
// `out`, from an edge or a corner.
using HandPush = std::function<Outcome(std::size_t monitor, ScreenPoint pixel, Direction out, bool edge)>;

// The map that pushing every side pixel and corner out by hand gives, each
// stop told apart as outer or stuck between monitors.
std::vector<MonitorMap> PushedMap(const std::vector<MonitorRect>& monitors, const HandPush& push) {
    std::vector<MonitorMap> map;
    const auto pushed = [&](std::size_t self, ScreenPoint pixel, Direction out, bool edge) {
        Outcome outcome = push(self, pixel, out, edge);
        if (outcome.kind == Outcome::Kind::Stops && !StuckBetweenMonitors(monitors, self, out)) {
            outcome.kind = Outcome::Kind::Outer;
        }
        return outcome;
    };
    for (const MonitorRect& r : monitors) {
        const std::size_t self = map.size();
        MonitorMap& monitor = map.emplace_back(MonitorMap{static_cast<int>(self + 1), r, {}, {}});
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        for (const Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
            const Direction out = Outward(side);
            const bool horizontal = out.dx == 0;
            const std::int32_t fixed = out.dy < 0 ? r.Top : out.dy > 0 ? r.Bottom - 1 : out.dx < 0 ? r.Left : r.Right - 1;
            const std::int64_t last = std::int64_t{horizontal ? r.Right : r.Bottom} - 2;
            for (std::int64_t along = std::int64_t{horizontal ? r.Left : r.Top} + 1; along <= last; ++along) {
                const auto v = static_cast<std::int32_t>(along);
                const ScreenPoint pixel = horizontal ? ScreenPoint{v, fixed} : ScreenPoint{fixed, v};
                monitor.runs.push_back({side, v, v, pushed(self, pixel, out, true)});
            }
        }
        for (const Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomRight, Corner::BottomLeft}) {
            const Direction out = Outward(corner);
            const ScreenPoint pixel{out.dx < 0 ? r.Left : r.Right - 1, out.dy < 0 ? r.Top : r.Bottom - 1};
            monitor.corners.push_back(pushed(self, pixel, out, false));
        }
    }
    return map;
}

// The map as the watch gives it.
std::vector<MonitorMap> WatchedMap(const std::vector<MonitorRect>& monitors, bool cornersOnly) {
    return PushedMap(monitors, [&](std::size_t, ScreenPoint pixel, Direction out, bool edge) {
        return PushedByHand(monitors, cornersOnly, pixel, out, edge);
    });
}

// A place on a monitor, named on the monitor itself so that it keeps its
// name when the monitor moves: the monitor's index, its side (0 to 3, in
// the order of Side) or corner (4 to 7), and along a side the column or row
// counted from the monitor's left or top.
using Spot = std::tuple<std::size_t, int, std::int64_t>;

// Where the pushes replayed through the watch leave the cursor stopped
// between monitors, and of those where no rule reaches it or the rules
// overflow.
struct Stopped {
    std::set<Spot> stuck;
    std::set<Spot> unreached;
};

Stopped StoppedOn(const std::vector<MonitorRect>& monitors, bool cornersOnly) {
    Stopped stopped;
    const std::vector<MonitorMap> map = WatchedMap(monitors, cornersOnly);
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto file = [&](Outcome::Kind kind, const Spot& spot) {
            if (kind == Outcome::Kind::Stops || kind == Outcome::Kind::Error) stopped.unreached.insert(spot);
            if (kind == Outcome::Kind::Stops || kind == Outcome::Kind::Error || kind == Outcome::Kind::Carried) {
                stopped.stuck.insert(spot);
            }
        };
        const MonitorRect& r = map[i].rect;
        for (const EdgeRun& run : map[i].runs) {  // one pixel each
            file(run.outcome.kind, {i, static_cast<int>(run.side), run.From - (Horizontal(run.side) ? r.Left : r.Top)});
        }
        for (std::size_t c = 0; c < map[i].corners.size(); ++c) {
            file(map[i].corners[c].kind, {i, 4 + static_cast<int>(c), 0});
        }
    }
    return stopped;
}

bool SharePixels(const MonitorRect& a, const MonitorRect& b) {
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Whether a cursor gets from monitor `a` onto `b` in one step: they share a
// pixel, or a pixel of b lies straight beyond some pixel of a's outermost
// rows and columns, or (`corners`) diagonally beyond a corner pixel of a.
// Looked at pixel by pixel.
bool Steps(const MonitorRect& a, const MonitorRect& b, bool corners) {
    if (a.Left >= a.Right || a.Top >= a.Bottom || b.Left >= b.Right || b.Top >= b.Bottom) return false;
    if (SharePixels(a, b)) return true;
    const auto onB = [&](std::int64_t x, std::int64_t y) {
        return b.Left <= x && x < b.Right && b.Top <= y && y < b.Bottom;
    };
    for (std::int64_t x = a.Left; x < a.Right; ++x) {
        if (onB(x, std::int64_t{a.Top} - 1) || onB(x, a.Bottom)) return true;
    }
    for (std::int64_t y = a.Top; y < a.Bottom; ++y) {
        if (onB(std::int64_t{a.Left} - 1, y) || onB(a.Right, y)) return true;
    }
    const std::int64_t left = std::int64_t{a.Left} - 1;
    const std::int64_t top = std::int64_t{a.Top} - 1;
    return corners && (onB(left, top) || onB(a.Right, top) || onB(a.Right, a.Bottom) || onB(left, a.Bottom));
}

// For each monitor, the monitors a cursor gets to from it over any others,
// as a label shared by all of them.
std::vector<std::size_t> Reached(const std::vector<MonitorRect>& monitors, bool corners) {
    std::vector<std::size_t> label(monitors.size(), monitors.size());
    for (std::size_t start = 0; start < monitors.size(); ++start) {
        if (label[start] != monitors.size()) continue;
        std::vector<std::size_t> todo = {start};
        label[start] = start;
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            for (std::size_t next = 0; next < monitors.size(); ++next) {
                if (label[next] == monitors.size() &&
                    (Steps(monitors[at], monitors[next], corners) || Steps(monitors[next], monitors[at], corners))) {
                    label[next] = start;
                    todo.push_back(next);
                }
            }
        }
    }
    return label;
}

// A move the verdict advises, read back from its sentence.
struct Move {
    std::vector<std::size_t> monitors;  // indices
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

std::optional<Move> AdvisedMove(const std::string& sentence) {
    static const std::regex advice(R"(^In the display settings, move monitors? ([0-9, and]+) (up|down|left|right) )"
                                   R"(by ([0-9]+) pixels?, so that .* up with monitor [0-9]+'s\.$)");
    std::smatch match;
    if (!std::regex_match(sentence, match, advice)) return std::nullopt;
    Move move;
    const std::string numbers = match[1];
    static const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(numbers.begin(), numbers.end(), number); it != std::sregex_iterator(); ++it) {
        move.monitors.push_back(std::stoul(it->str()) - 1);
    }
    const auto by = static_cast<std::int32_t>(std::stol(match[3]));
    const std::string way = match[2];
    (way == "up" || way == "down" ? move.dy : move.dx) = way == "up" || way == "left" ? -by : by;
    return move;
}

std::vector<MonitorRect> Applied(std::vector<MonitorRect> monitors, const Move& move) {
    for (const std::size_t i : move.monitors) {
        monitors.at(i).Left += move.dx;
        monitors.at(i).Right += move.dx;
        monitors.at(i).Top += move.dy;
        monitors.at(i).Bottom += move.dy;
    }
    return monitors;
}

// The tally that a sentence "Moved so, ..." gives.
std::optional<Tally> MovedTally(const std::string& sentence) {
    if (sentence == "Moved so, the cursor would not stick between these monitors.") return Tally{};
    static const std::regex carried(R"(^Moved so, Murvatel would carry the cursor (at ([0-9]+) of ([0-9]+) corners?)?)"
                                    R"(( and )?(along ([0-9]+) of ([0-9]+) edge pixels?)? )"
                                    R"(where it would still stick between monitors\.$)");
    std::smatch match;
    if (!std::regex_match(sentence, match, carried)) return std::nullopt;
    const auto read = [&](int group) { return match[group].matched ? std::stoll(match[group]) : 0; };
    return Tally{read(2), read(3), read(6), read(7)};
}

// Applies each move the verdict advises to the layout and checks the moved
// layout the long way, as a user who followed the advice would find it: no
// two monitors share pixels unless they did before, and those that did (a
// mirrored screen) moved together; the cursor still gets from every monitor
// to every one it got to before, stepping across sides alone and also
// across corners; with "corners" and without, the places where it stops
// between monitors, and those where no rule reaches it, are fewer and none
// new; and the sentence after the move tells what the moved layout's
// replayed pushes give. Returns how many moves the verdict advises.
int CheckEveryAdvisedMove(const std::vector<MonitorRect>& monitors, bool cornersOnly,
                          const std::vector<std::string>& verdict) {
    int moves = 0;
    for (std::size_t s = 0; s < verdict.size(); ++s) {
        const std::optional<Move> move = AdvisedMove(verdict[s]);
        if (!move) continue;
        ++moves;
        const std::vector<MonitorRect> moved = Applied(monitors, *move);
        const auto together = [&](std::size_t i) {
            return std::find(move->monitors.begin(), move->monitors.end(), i) != move->monitors.end();
        };
        const std::string context = verdict[s] + '\n' + ScriptOf(monitors, cornersOnly);
        for (std::size_t i = 0; i < moved.size(); ++i) {
            for (std::size_t j = i + 1; j < moved.size(); ++j) {
                if (SharePixels(moved[i], moved[j]) || SharePixels(monitors[i], monitors[j])) {
                    EXPECT_TRUE(SharePixels(monitors[i], monitors[j]) && together(i) == together(j))
                        << "monitors " << i + 1 << " and " << j + 1 << " overlap, or part, after " << context;
                }
            }
        }
        for (const bool corners : {false, true}) {
            const std::vector<std::size_t> was = Reached(monitors, corners);
            const std::vector<std::size_t> is = Reached(moved, corners);
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                for (std::size_t j = i + 1; j < monitors.size(); ++j) {
                    EXPECT_TRUE(was[i] != was[j] || is[i] == is[j])
                        << "monitor " << j + 1 << " cut off from " << i + 1 << (corners ? " even at corners" : "")
                        << " after " << context;
                }
            }
        }
        for (const bool corners : {false, true}) {
            const Stopped before = StoppedOn(monitors, corners);
            const Stopped after = StoppedOn(moved, corners);
            const auto within = [](const std::set<Spot>& a, const std::set<Spot>& b) {
                return std::includes(b.begin(), b.end(), a.begin(), a.end());
            };
            EXPECT_TRUE(within(after.stuck, before.stuck)) << "new places stuck after " << context;
            EXPECT_TRUE(within(after.unreached, before.unreached)) << "new places unreached after " << context;
            EXPECT_LT(after.stuck.size(), before.stuck.size()) << "no fewer stuck after " << context;
            EXPECT_LT(after.unreached.size(), before.unreached.size()) << "no fewer unreached after " << context;
        }
        EXPECT_EQ(s + 1 < verdict.size() ? MovedTally(verdict[s + 1]) : std::nullopt,
                  Count(WatchedMap(moved, cornersOnly)))
            << context;
    }
    return moves;
}

// Each layout's verdict, with what sticks on it (and, where a move is
// advised, on the layout moved so) as the pushes replayed through the
// watch give it, the counts in the sentences worked out by hand from the
// rules. Tally: corners carried, corners stuck or carried, edge pixels
// carried, edge pixels stuck or carried.
struct VerdictCase {
    const char* name;
    std::vector<MonitorRect> monitors;
    bool cornersOnly;
    Tally stuck;
    std::vector<MonitorRect> moved;  // the layout as the verdict advises to move it, if it does
    Tally stuckMoved;
    std::vector<std::string> sentences;
};

const VerdictCase VerdictCases[] = {
    {"one monitor", {{0, 0, 1920, 1080}}, false, {}, {}, {},
     {"The cursor does not stick between these monitors: Murvatel is not needed here."}},
    {"identical pair side by side", {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}, false, {}, {}, {},
     {"The cursor does not stick between these monitors: Murvatel is not needed here."}},
    {"a 2 x 2 grid of identical monitors",
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}}, true, {}, {}, {},
     {"The cursor does not stick between these monitors: Murvatel is not needed here."}},
    {"mirrored monitors", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, false, {}, {}, {},
     {"The cursor does not stick between these monitors: Murvatel is not needed here."}},
    {"a diagonal neighbour", {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}}, false, {2, 2, 0, 0}, {}, {},
     {"Murvatel carries the cursor across everywhere it would stick between these monitors: 2 corners."}},
    // Rows 0 to 185 and 954 to 1199 of the taller monitor's right side
    // have nothing beside them; the laptop's corners cross by themselves.
    {"a laptop centred beside a taller monitor", {{0, 0, 1920, 1200}, {1920, 186, 3286, 954}}, false,
     {0, 2, 0, 430}, {}, {},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 430 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 186 rows at the top of monitor 1's right edge, above monitor 2.",
      "The cursor sticks on 246 rows at the bottom of monitor 1's right edge, below monitor 2.",
      "Monitor 2 is 432 pixels shorter than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    {"tops lined up, heights differ", {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, false, {0, 1, 0, 55}, {}, {},
     {"Murvatel carries the cursor at 0 of 1 corner and along 0 of 55 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 56 rows at the bottom of monitor 1's right edge, below monitor 2.",
      "Monitor 2 is 56 pixels shorter than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    {"bottoms lined up, heights differ", {{0, 0, 1920, 1080}, {1920, 56, 3200, 1080}}, false, {0, 1, 0, 55}, {}, {},
     {"Murvatel carries the cursor at 0 of 1 corner and along 0 of 55 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 56 rows at the top of monitor 1's right edge, above monitor 2.",
      "Monitor 2 is 56 pixels shorter than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    // The corner of the shorter neighbour's last row is carried; the edge
    // pixel above it, two rows beyond the neighbour's end, is not.
    {"a neighbour two rows shorter", {{0, 0, 1920, 1080}, {1920, 0, 3200, 1078}}, false, {1, 1, 0, 1}, {}, {},
     {"Murvatel carries the cursor at 1 of 1 corner and along 0 of 1 edge pixel where it would stick between "
      "monitors.",
      "The cursor sticks on 1 row at the bottom of monitor 1's right edge, below monitor 2.",
      "Monitor 2 is 2 pixels shorter than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    {"offset monitors of the same height", {{0, 0, 1920, 1080}, {1920, 200, 3840, 1280}}, false, {0, 2, 0, 398},
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}, {},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 398 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 200 rows at the top of monitor 1's right edge, above monitor 2.",
      "The cursor sticks on 200 rows at the bottom of monitor 2's left edge, below monitor 1.",
      "In the display settings, move monitor 2 up by 200 pixels, so that its top and bottom line up with monitor 1's.",
      "Moved so, the cursor would not stick between these monitors."}},
    // Moving monitor 2 up, by 144 or 200, would part it from monitor 3,
    // which touches it only at a corner, and leave both corners stuck;
    // moving monitor 1 down keeps that corner.
    {"offset neighbours, the example layout", {{0, 0, 1920, 1080}, {1920, 200, 3200, 1224}, {3200, 1224, 4480, 2024}},
     false, {2, 4, 0, 342}, {{0, 144, 1920, 1224}, {1920, 200, 3200, 1224}, {3200, 1224, 4480, 2024}}, {2, 3, 0, 55},
     {"Murvatel carries the cursor at 2 of 4 corners and along 0 of 342 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 200 rows at the top of monitor 1's right edge, above monitor 2.",
      "The cursor sticks on 144 rows at the bottom of monitor 2's left edge, below monitor 1.",
      "In the display settings, move monitor 1 down by 144 pixels, so that its bottom lines up with monitor 2's.",
      "Moved so, Murvatel would carry the cursor at 2 of 3 corners and along 0 of 55 edge pixels where it would still "
      "stick between monitors."}},
    // Monitors 2 and 3 stand on each other beside monitor 1: moving either
    // to line up with monitor 1 would put it over the other. Moved down,
    // monitor 1 lines up with monitor 2, and monitor 3's left edge faces
    // nothing, so the stretch there is cleared by the same move.
    {"two stacked monitors beside one", {{0, 0, 1920, 1080}, {1920, 200, 3840, 1280}, {1920, -880, 3840, 200}},
     false, {0, 2, 0, 1078}, {{0, 200, 1920, 1280}, {1920, 200, 3840, 1280}, {1920, -880, 3840, 200}}, {},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 1078 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 200 rows at the bottom of monitor 2's left edge, below monitor 1.",
      "In the display settings, move monitor 1 down by 200 pixels, so that its top and bottom line up with monitor "
      "2's.",
      "Moved so, the cursor would not stick between these monitors.",
      "The cursor sticks on 880 rows at the top of monitor 3's left edge, above monitor 1."}},
    // Under the laptop's right end only monitor 1 stays, its first 553
    // columns and bottom-left corner stuck; monitor 2's bottom edge then
    // faces nothing.
    {"a laptop under a pair", {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {1237, 1080, 2603, 1848}}, false,
     {0, 2, 0, 2472}, {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {554, 1080, 1920, 1848}}, {0, 1, 0, 553},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 2472 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 1237 columns at the left end of monitor 1's bottom edge, left of monitor 3.",
      "In the display settings, move monitor 3 left by 683 pixels, so that its right lines up with monitor 1's.",
      "Moved so, Murvatel would carry the cursor at 0 of 1 corner and along 0 of 553 edge pixels where it would still "
      "stick between monitors.",
      "The cursor sticks on 1237 columns at the right end of monitor 2's bottom edge, right of monitor 3."}},
    // A mirrored pair moves as one.
    {"mirrored panels beside an offset monitor",
     {{0, 0, 1920, 1080}, {1920, 200, 3840, 1280}, {1920, 200, 3840, 1280}}, false, {0, 3, 0, 597},
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}}, {},
     {"Murvatel carries the cursor at 0 of 3 corners and along 0 of 597 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 200 rows at the top of monitor 1's right edge, above monitor 2.",
      "The cursor sticks on 200 rows at the bottom of monitor 2's left edge, below monitor 1.",
      "In the display settings, move monitors 2 and 3 up by 200 pixels, so that monitor 2's top and bottom line up "
      "with monitor 1's.",
      "Moved so, the cursor would not stick between these monitors.",
      "The cursor sticks on 200 rows at the bottom of monitor 3's left edge, below monitor 1."}},
    // Two columns of two, the right one 200 rows lower: monitor 2 alone
    // would leave a gap above monitor 4, monitor 1 would overlap monitor 3,
    // and monitor 2 with monitor 3 would overlap monitor 1.
    {"two offset columns",
     {{0, 0, 1920, 1080}, {1920, 200, 3840, 1280}, {0, 1080, 1920, 2160}, {1920, 1280, 3840, 2360}}, false,
     {0, 2, 0, 398},
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}}, {},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 398 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 200 rows at the top of monitor 1's right edge, above monitor 2.",
      "In the display settings, move monitors 2 and 4 up by 200 pixels, so that monitor 2's top and bottom line up "
      "with monitor 1's.",
      "Moved so, the cursor would not stick between these monitors.",
      "The cursor sticks on 200 rows at the bottom of monitor 4's left edge, below monitor 3."}},
    // Two monitors above a laptop, apart: monitor 3 lines up with the
    // laptop's left end; but monitor 2 moved onto the laptop would overlap
    // monitor 3, the laptop moved under monitor 2 would leave monitor 3
    // touching none, and moved with monitor 3 it would put monitor 3 over
    // monitor 2.
    {"two monitors apart above a laptop", {{0, 0, 1920, 1080}, {1720, -1080, 3640, 0}, {-400, -1920, 680, 0}}, false,
     {0, 4, 0, 6154}, {{0, 0, 1920, 1080}, {1720, -1080, 3640, 0}, {0, -1920, 1080, 0}}, {0, 3, 0, 5355},
     {"Murvatel carries the cursor at 0 of 4 corners and along 0 of 6154 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 1040 columns of monitor 1's top edge between monitors 3 and 2.",
      "The cursor sticks on 400 columns at the left end of monitor 3's bottom edge, left of monitor 1.",
      "In the display settings, move monitor 3 right by 400 pixels, so that its left lines up with monitor 1's.",
      "Moved so, Murvatel would carry the cursor at 0 of 3 corners and along 0 of 5355 edge pixels where it would "
      "still stick between monitors.",
      "The cursor sticks on 1720 columns at the right end of monitor 2's bottom edge, right of monitor 1.",
      "No single arrangement lines monitors 1 and 2 up without overlapping monitors, cutting one off or making the "
      "cursor stick elsewhere: the stretches beside them stay.",
      "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\".",
      "1 corner and 1078 edge pixels of monitor 2 face monitor 3, and 1 corner and 1918 edge pixels of monitor 3 face "
      "monitor 2, across a gap: no crossing rule reaches across more than one pixel; closing the gap in the display "
      "settings is what helps there."}},
    {"a portrait monitor beside a landscape one", {{0, 0, 1080, 1920}, {1080, 400, 3000, 1480}}, false,
     {0, 2, 0, 838}, {}, {},
     {"Murvatel carries the cursor at 0 of 2 corners and along 0 of 838 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 400 rows at the top of monitor 1's right edge, above monitor 2.",
      "The cursor sticks on 440 rows at the bottom of monitor 1's right edge, below monitor 2.",
      "Monitor 2 is 840 pixels shorter than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    // A laptop below two monitors that together end 20 columns short of its
    // right side.
    {"a side facing two monitors", {{0, 0, 1920, 1080}, {0, -1080, 1000, 0}, {1000, -1080, 1900, 0}}, false,
     {0, 1, 0, 19}, {}, {},
     {"Murvatel carries the cursor at 0 of 1 corner and along 0 of 19 edge pixels where it would stick between "
      "monitors.",
      "The cursor sticks on 20 columns at the right end of monitor 1's top edge, right of monitor 3.",
      "Monitor 3 is 1020 pixels narrower than monitor 1: no arrangement lines the whole edge up.", "A tool that maps monitors by their physical size can help there.",
      "On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between displays\"."}},
    {"a gap of one column, without corners", {{0, 0, 100, 100}, {101, 0, 201, 100}}, false, {4, 4, 196, 196}, {}, {},
     {"Murvatel carries the cursor across everywhere it would stick between these monitors: 4 corners and 196 "
      "edge pixels.",
      "With \"corners\", Murvatel would carry the cursor at 4 of 4 corners and along 6 of 196 edge pixels: run it "
      "without \"corners\"."}},
    {"a gap of one column, with corners", {{0, 0, 100, 100}, {101, 0, 201, 100}}, true, {4, 4, 6, 196}, {}, {},
     {"Murvatel carries the cursor at 4 of 4 corners and along 6 of 196 edge pixels where it would stick between "
      "monitors.",
      "Without \"corners\", Murvatel would carry the cursor at 4 of 4 corners and along 196 of 196 edge pixels: run "
      "it without \"corners\"."}},
    // X11 lets monitors lie apart: five columns are too many to jump.
    {"a gap of five columns", {{0, 0, 1920, 1080}, {1925, 0, 3845, 1080}}, false, {0, 4, 0, 2156}, {}, {},
     {"Murvatel carries the cursor at 0 of 4 corners and along 0 of 2156 edge pixels where it would stick between "
      "monitors.",
      "2 corners and 1078 edge pixels of monitor 1 face monitor 2, and 2 corners and 1078 edge pixels of monitor 2 "
      "face monitor 1, across a gap: no crossing rule reaches across more than one pixel; closing the gap in the "
      "display settings is what helps there."}},
    {"monitors far apart", {{0, 0, 1920, 1080}, {100000, 0, 101920, 1080}}, false, {0, 4, 0, 2156}, {}, {},
     {"Murvatel carries the cursor at 0 of 4 corners and along 0 of 2156 edge pixels where it would stick between "
      "monitors.",
      "2 corners and 1078 edge pixels of monitor 1 face monitor 2, and 2 corners and 1078 edge pixels of monitor 2 "
      "face monitor 1, across a gap: no crossing rule reaches across more than one pixel; closing the gap in the "
      "display settings is what helps there."}},
    // The big monitor's corner probes pass two pixels beyond the one-pixel
    // monitor that meets it there.
    {"one pixel diagonal to a monitor", {{0, 0, 100, 100}, {100, 100, 101, 101}}, false, {4, 5, 0, 0}, {}, {},
     {"Murvatel carries the cursor at 4 of 5 corners where it would stick between monitors.",
      "1 corner of monitor 1 faces monitor 2 diagonally, too small for the crossing rules, which look two pixels "
      "beyond the corner: no crossing rule reaches it."}},
    // Probes beyond the last column of the range overflow.
    {"a monitor at the end of the range", {{Max - 100, 0, Max, 100}}, false, {}, {}, {},
     {"The cursor does not stick between these monitors: Murvatel is not needed here.",
      "On monitor 1, the rules overflow the range of coordinates at rows 1 to 98 of the right edge and the top-right "
      "and bottom-right corners: murvatel.exe would show its \"Integer overflow\" message box there."}},
};

class VerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, SaysWhatTheReplayedPushesShowAndWhatHelps) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(Count(WatchedMap(c.monitors, c.cornersOnly)), c.stuck);
    if (!c.moved.empty()) {
        EXPECT_EQ(Count(WatchedMap(c.moved, c.cornersOnly)), c.stuckMoved);
    }
    const std::vector<std::string> verdict =
        Verdict(MapLayout(c.monitors, c.cornersOnly), MapLayout(c.monitors, !c.cornersOnly), c.cornersOnly);
    EXPECT_EQ(verdict, c.sentences);
    const auto advised =
        std::find_if(verdict.begin(), verdict.end(), [](const std::string& s) { return AdvisedMove(s).has_value(); });
    const std::vector<MonitorRect> moved =
        advised == verdict.end() ? std::vector<MonitorRect>{} : Applied(c.monitors, *AdvisedMove(*advised));
    EXPECT_EQ(ScriptOf(moved, c.cornersOnly), ScriptOf(c.moved, c.cornersOnly));
    CheckEveryAdvisedMove(c.monitors, c.cornersOnly, verdict);
}

// Layouts of 1 to 5 monitors, 1 to 60 pixels a side, in a box of 140 x 140
// pixels, so that they touch, overlap, nest and leave gaps, and some are
// copies of another (a mirrored screen); the box lies at the origin, at
// either end of the range, or across either coordinate where the
// projection's doubling starts to overflow, on each axis independently.
TEST(MapAgainstTheWatch, EveryPixelHasTheOutcomeOfATickPushedThere) {
    constexpr std::int32_t Box = 140;
    constexpr std::int32_t Doubling = 1 << 30;
    constexpr std::int32_t Origins[] = {0, Min, Max - Box, Doubling - Box / 2, -Doubling - Box / 2};
    std::mt19937 random(20261216);
    // mt19937's sequence is fixed by the standard, unlike the distributions'.
    const auto pick = [&](std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    for (int layout = 0; layout < 3000; ++layout) {
        const std::int32_t originX = Origins[pick(0, 4)];
        const std::int32_t originY = Origins[pick(0, 4)];
        std::vector<MonitorRect> monitors;
        for (int count = pick(1, 5); count > 0; --count) {
            const int kind = pick(0, 5);
            if (kind == 0 && !monitors.empty()) {
                monitors.push_back(monitors[static_cast<std::size_t>(pick(0, static_cast<std::int32_t>(monitors.size()) - 1))]);
            } else if (kind == 1 && !monitors.empty()) {
                // Inside another, touching none, some or all of its sides.
                const MonitorRect outer = monitors[static_cast<std::size_t>(pick(0, static_cast<std::int32_t>(monitors.size()) - 1))];
                MonitorRect inner;
                inner.Left = pick(outer.Left, outer.Right - 1);
                inner.Top = pick(outer.Top, outer.Bottom - 1);
                inner.Right = pick(inner.Left + 1, outer.Right);
                inner.Bottom = pick(inner.Top + 1, outer.Bottom);
                monitors.push_back(inner);
            } else {
                MonitorRect r;
                const std::int32_t width = pick(1, 60);
                const std::int32_t height = pick(1, 60);
                r.Left = originX + pick(0, Box - width);
                r.Top = originY + pick(0, Box - height);
                r.Right = r.Left + width;
                r.Bottom = r.Top + height;
                monitors.push_back(r);
            }
        }
        const bool cornersOnly = pick(0, 1) == 1;
        ASSERT_EQ(PixelLines(MapLayout(monitors, cornersOnly)), PixelLines(WatchedMap(monitors, cornersOnly)))
            << ScriptOf(monitors, cornersOnly);
    }
}

// Layouts of 2 to 4 monitors, each new one put against a side of one
// already there, sharing a stretch of it or meeting it at a corner alone,
// overlapping none, or now and then a copy of one (a mirrored screen);
// sizes often shared, so that some offsets can be lined up, and small, so
// that every pixel can be replayed. Every move advised must help, judged
// the long way on the moved layout.
TEST(AdviceOnRandomLayouts, NoAdvisedMoveOverlapsCutsOffOrLeavesMoreStuck) {
    std::mt19937 random(20261217);
    const auto pick = [&](std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    constexpr std::int32_t Sizes[][2] = {{48, 27}, {48, 27}, {27, 48}, {36, 36}};
    int moves = 0;
    for (int layout = 0; layout < 400; ++layout) {
        std::vector<MonitorRect> monitors;
        for (const std::int32_t count = pick(2, 4); static_cast<std::int32_t>(monitors.size()) < count;) {
            const std::int32_t kind = pick(0, 5);
            const std::int32_t width = kind < 4 ? Sizes[kind][0] : pick(8, 60);
            const std::int32_t height = kind < 4 ? Sizes[kind][1] : pick(8, 60);
            if (monitors.empty()) {
                monitors.push_back({0, 0, width, height});
                continue;
            }
            const MonitorRect by =
                monitors[static_cast<std::size_t>(pick(0, static_cast<std::int32_t>(monitors.size()) - 1))];
            if (pick(0, 15) == 0) {
                monitors.push_back(by);
                continue;
            }
            // Right of it, left of it, below it or above it.
            const std::int32_t side = pick(0, 3);
            MonitorRect r;
            if (side < 2) {
                r.Left = side == 0 ? by.Right : by.Left - width;
                r.Top = pick(by.Top - height, by.Bottom);
            } else {
                r.Top = side == 2 ? by.Bottom : by.Top - height;
                r.Left = pick(by.Left - width, by.Right);
            }
            r.Right = r.Left + width;
            r.Bottom = r.Top + height;
            const auto overlaps = [&](const MonitorRect& m) { return SharePixels(m, r); };
            if (std::none_of(monitors.begin(), monitors.end(), overlaps)) monitors.push_back(r);
        }
        const bool cornersOnly = pick(0, 1) == 1;
        const std::vector<std::string> verdict =
            Verdict(MapLayout(monitors, cornersOnly), MapLayout(monitors, !cornersOnly), cornersOnly);
        moves += CheckEveryAdvisedMove(monitors, cornersOnly, verdict);
    }
    EXPECT_GT(moves, 100);  // so that the layouts do get advice
}

// The case's name as a test name: letters and digits, the rest underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& test) {
    std::string name = test.param.name;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

// A case is named by its name in the test's output, not by its bytes.
void PrintTo(const MapCase& test, std::ostream* out) { *out << test.name; }
void PrintTo(const VerdictCase& test, std::ostream* out) { *out << test.name; }
}  // namespace

void PrintTo(const Tally& tally, std::ostream* out) {
    *out << "corners carried " << tally.cornersCarried << " of " << tally.corners << ", edge pixels carried "
         << tally.edgeCarried << " of " << tally.edge;
}

namespace {

INSTANTIATE_TEST_SUITE_P(Layouts, MapTest, testing::ValuesIn(Cases), CaseName<MapCase>);
INSTANTIATE_TEST_SUITE_P(Layouts, VerdictTest, testing::ValuesIn(VerdictCases), CaseName<VerdictCase>);

}  // namespace
}  // namespace murvatel::sim

namespace murvatel::sim {
namespace {

constexpr DesktopRule KwinDefaults{DesktopKind::Kwin, 100, true};
constexpr DesktopRule KwinBarriersOff{DesktopKind::Kwin, 0, false};
constexpr DesktopRule Wlroots{DesktopKind::Wlroots};

// A compositor's map against lines worked out by hand from its rule: a push
// is a run of 10-pixel motions outward (10 along both axes at a corner).
// KWin takes the output nearest a motion's end (squared distance to its
// closest pixel, the first listed on a tie) and clamps into it; an output
// that does not hold the pointer yet sends it back to the closest pixel of
// its own, where the barrier holds it (2000 within 15 of a corner of the
// output it is on, counting the corner at its right and bottom bounds,
// else the edge barrier); the motion that passes it lands almost its whole
// length on, dropped where that is on no output. wlroots: the closest pixel
// of the closest output, the last listed on a tie, no barrier.
struct CompositorCase {
    const char* name;
    std::vector<MonitorRect> monitors;
    DesktopRule rule;
    std::vector<const char*> lines;  // lines the map must hold
};

const CompositorCase CompositorCases[] = {
    // The end (1929,1089) lies on 2; clamped back it is 1's corner pixel,
    // 2 from the corner (1920,1080): the corner barrier, which adds up only
    // the overshoot (10,10), 14.14 a motion: 141 motions hold 1994, the
    // 142nd passes 2000, so the push before it is 1410; almost the whole
    // motion lands on (1928,1088), on 2. Rows 1071..1078 of the right edge
    // end nearer 2 ((1080-y)^2 < 100), slide to the corner pixel and there
    // land on (1928,1079), on nothing: dropped for ever; no monitor faces
    // the side, so outer.
    {"kwin diagonal corner",
     {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}},
     KwinDefaults,
     {"corner 1 bottom-right crosses 2 after 1410", "edge 1 right 1..1078 outer", "corner 2 top-left crosses 1 after 1410"}},
    // No barrier: the motion ends where the clamp put it, on 2; rows
    // 1071..1078 end nearer 2 and land on (1929,1080).
    {"kwin diagonal corner, barriers off",
     {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}},
     KwinBarriersOff,
     {"corner 1 bottom-right crosses 2", "edge 1 right 1..1070 outer", "edge 1 right 1071..1078 crosses 2"}},
    // Row 1070 ties at 10 px from both, and the last listed, 2, wins.
    {"wlroots diagonal corner",
     {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}},
     Wlroots,
     {"corner 1 bottom-right crosses 2", "edge 1 right 1..1069 outer", "edge 1 right 1070..1078 crosses 2"}},
    // Beside 2 every row is held: within 15 of 1's corners (rows 1..14:
    // 1 + y <= 15; rows 1066..1078: 1 + 1080 - y <= 15) by the corner
    // barrier, between by the edge barrier. The top-right corner's motion
    // ends at (1929,-10), nearer 2's (1929,1): it slides to (1919,1), is
    // held there by the corner barrier, then lands on (1928,1). 2's top
    // edge from 1921 to 1923 ends nearer 1's (1919,0) ((x-1919)^2 + 81 <
    // 100), slides to (1920,1) and is held there by 2's corner barrier with
    // an overshoot of only (-1,-1) a motion: 1414 motions hold 1999.7, the
    // 1415th passes, a push of 14140 before it.
    {"kwin neighbour 1 row shorter",
     {{0, 0, 1920, 1080}, {1920, 1, 3840, 1080}},
     KwinDefaults,
     {"corner 1 top-right crosses 2 after 2000", "edge 1 right 1..14 crosses 2 after 2000",
      "edge 1 right 15..1065 crosses 2 after 100", "edge 1 right 1066..1078 crosses 2 after 2000",
      "corner 1 bottom-right crosses 2 after 2000", "edge 2 top 1921..1923 crosses 1 after 14140"}},
    // 2 starting two rows lower: from the corner the pointer slides to
    // (1919,2) and waits out the corner barrier; row 1 as well. 2's left
    // edge: rows 3..17 lie within 15 of its corner (1920,2), rows 1067..1079
    // of (1920,1082); row 1080 ends nearer 1 ((1910,1079), 1 away), slides
    // up to (1920,1079) and waits there too. 1's corner ends nearest 2's
    // (1929,1081): an overshoot of (10,2), 10.20 a motion, passes 2000 on
    // the 197th motion, a push of 1960. 2's top edge from 1921 to 1925 ends
    // nearer 1's (1919,0) ((x-1919)^2 + 64 <= 100, 1 first on the tie),
    // slides to (1920,2) and adds (-1,-2), 2.24 a motion: the 895th passes,
    // a push of 8940.
    {"kwin neighbour 2 rows shorter",
     {{0, 0, 1920, 1080}, {1920, 2, 3840, 1082}},
     KwinDefaults,
     {"corner 1 top-right crosses 2 after 2000", "edge 1 right 1..14 crosses 2 after 2000",
      "edge 2 left 3..17 crosses 1 after 2000", "edge 2 left 18..1066 crosses 1 after 100",
      "edge 2 left 1067..1080 crosses 1 after 2000", "corner 1 bottom-right crosses 2 after 1960",
      "edge 2 top 1921..1925 crosses 1 after 8940"}},
    {"kwin neighbour 2 rows shorter, barriers off",
     {{0, 0, 1920, 1080}, {1920, 2, 3840, 1082}},
     KwinBarriersOff,
     {"corner 1 top-right crosses 2", "edge 1 right 1..1078 crosses 2", "edge 2 left 3..1080 crosses 1"}},
    // Rows 1..189 end 100 from 1 and more than 100 from 2's (1929,200); row
    // 190 ties, and 1 is listed first: they stay for ever, facing 2. Rows
    // 191..199 slide to (1919,200), 201 from 1's top-right corner: the edge
    // barrier. The corner's motion ends nearest 1 itself: stuck, facing 2.
    {"kwin neighbour 200 rows shorter",
     {{0, 0, 1920, 1080}, {1920, 200, 3840, 1080}},
     KwinDefaults,
     {"corner 1 top-right stops", "edge 1 right 1..190 stops", "edge 1 right 191..1065 crosses 2 after 100",
      "edge 1 right 1066..1078 crosses 2 after 2000"}},
    {"kwin neighbour 200 rows shorter, barriers off",
     {{0, 0, 1920, 1080}, {1920, 200, 3840, 1080}},
     KwinBarriersOff,
     {"corner 1 top-right stops", "edge 1 right 1..190 stops", "edge 1 right 191..1078 crosses 2"}},
    // wlroots: a step reaches 2 from row 190 on (200 - y <= 10, the tie to 2).
    {"wlroots neighbour 200 rows shorter",
     {{0, 0, 1920, 1080}, {1920, 200, 3840, 1080}},
     Wlroots,
     {"corner 1 top-right stops", "edge 1 right 1..189 stops", "edge 1 right 190..1078 crosses 2"}},
    // 2 half a monitor lower. 1's rows end nearer 2 from 531 on; 2's left
    // edge from 541: rows up to 555 within 15 of its corner (1920,540);
    // rows 1080..1088 end nearer 1's (1910,1079), and row 1089 ties to 1,
    // listed first: all slide up to (1920,1079) and wait out the edge
    // barrier; from 1090 on, 2 is nearer: stuck, facing 1. 1's corner ends
    // on 2, (10,10) a motion: 1410, as for the diagonal pair.
    {"kwin offset pair",
     {{0, 0, 1920, 1080}, {1920, 540, 3840, 1620}},
     KwinDefaults,
     {"edge 1 right 1..530 stops", "edge 1 right 531..1065 crosses 2 after 100", "corner 1 bottom-right crosses 2 after 1410",
      "edge 2 left 541..555 crosses 1 after 2000", "edge 2 left 556..1089 crosses 1 after 100", "edge 2 left 1090..1618 stops"}},
    // A 2x2 grid: the middle corners lie diagonally on 4; straight crossings
    // wait for the edge barrier, or the corner barrier within its reach of a
    // corner even where the edges line up: on 1's bottom edge, x + 1 <= 15
    // from (0,1080) and 1920 - x + 1 <= 15 from (1920,1080). The middle
    // corner's overshoot is (10,10) a motion: 1410, as for the diagonal pair.
    {"kwin 2x2 grid",
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}},
     KwinDefaults,
     {"corner 1 bottom-right crosses 4 after 1410", "edge 1 right 1..14 crosses 2 after 2000",
      "edge 1 right 15..1065 crosses 2 after 100", "edge 1 bottom 1..14 crosses 3 after 2000",
      "edge 1 bottom 15..1905 crosses 3 after 100", "edge 1 bottom 1906..1918 crosses 3 after 2000"}},
    {"wlroots 2x2 grid",
     {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}},
     Wlroots,
     {"corner 1 bottom-right crosses 4", "edge 1 right 1..1078 crosses 2", "edge 1 bottom 1..1918 crosses 3"}},
    // A portrait monitor beside a landscape one, tops lined up: rows
    // 1080..1088 of 1's right edge end nearer 2's (1089,1079) and slide up;
    // row 1089 ties to 1, listed first, and stays, facing 2.
    {"kwin portrait beside landscape",
     {{0, 0, 1080, 1920}, {1080, 0, 3000, 1080}},
     KwinDefaults,
     {"edge 1 right 1..14 crosses 2 after 2000", "edge 1 right 15..1088 crosses 2 after 100",
      "edge 1 right 1089..1918 stops"}},
    // Each motion's end lies 10 from its own monitor and 2^32 - 200 from
    // the other, which faces it.
    {"kwin at both ends of the range",
     {{Min, 0, Min + 100, 100}, {Max - 100, 0, Max, 100}},
     KwinDefaults,
     {"edge 1 right 1..98 stops", "edge 2 left 1..98 stops", "corner 1 top-right stops"}},
    {"wlroots portrait beside landscape",
     {{0, 0, 1080, 1920}, {1080, 0, 3000, 1080}},
     Wlroots,
     {"edge 1 right 1..1089 crosses 2", "edge 1 right 1090..1918 stops"}},
};

class CompositorMapTest : public testing::TestWithParam<CompositorCase> {};

TEST_P(CompositorMapTest, HoldsTheLinesWorkedOutByHand) {
    const CompositorCase& c = GetParam();
    const std::string summary = Summary(MapLayout(c.monitors, false, c.rule), c.rule);
    for (const char* line : c.lines) EXPECT_NE(summary.find(std::string(line) + '\n'), std::string::npos) << line << '\n' << summary;
    EXPECT_EQ(summary.find("carried"), std::string::npos) << summary;
}

// The picture: every place titled with its line, nothing carried in the
// legend, and a row and a look of their own for barrier crossings, drawn
// dotted in a colour of their own, exactly where the map has them.
TEST_P(CompositorMapTest, ThePictureDrawsEveryLineAndTheBarrierCrossingsApart) {
    const CompositorCase& c = GetParam();
    const auto map = MapLayout(c.monitors, false, c.rule);
    const std::string svg = MapSvg(map, false, {}, c.rule);
    auto drawn = Titles(svg);
    auto lines = Lines(Summary(map, c.rule));
    lines.pop_back();
    std::sort(drawn.begin(), drawn.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(drawn, lines);
    EXPECT_EQ(svg.find("data-legend=\"carried\""), std::string::npos);
    EXPECT_NE(svg.find(std::string("by ") + RuleName(c.rule.kind) + "'s own rule"), std::string::npos);
    const bool held = Summary(map, c.rule).find(" after ") != std::string::npos;
    EXPECT_EQ(svg.find("data-legend=\"crosses after\"") != std::string::npos, held);
    // Each edge bar's stroke and dashes, by the line in its title.
    const std::regex bar(R"re(<line ([^>]*)>[^<]*<title>edge ([^<]+)</title>)re");
    int bars = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it, ++bars) {
        const std::string attributes = (*it)[1], line = (*it)[2];
        const bool after = line.find(" after ") != std::string::npos;
        EXPECT_EQ(attributes.find("stroke=\"#e6b800\"") != std::string::npos, after) << line;
        EXPECT_EQ(attributes.find("stroke-dasharray=\"2.00 3.00\"") != std::string::npos, after) << line;
    }
    EXPECT_GT(bars, 0);
}

void PrintTo(const CompositorCase& test, std::ostream* out) { *out << test.name; }

// The sentences of a compositor's map, with the counts worked out by hand.
TEST(CompositorVerdict, SaysTheRuleWhatSticksAndWhatHelps) {
    const std::vector<MonitorRect> diagonal = {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}};
    const std::vector<MonitorRect> shorter = {{0, 0, 1920, 1080}, {1920, 200, 3840, 1080}};
    const auto verdict = [](const std::vector<MonitorRect>& monitors, const DesktopRule& rule) {
        return CompositorVerdict(MapLayout(monitors, false, rule), rule,
                                 MapLayout(monitors, false, {rule.kind, 0, false}));
    };
    const std::string kwinDefaults = "Judged by KWin's rule (KDE Plasma on Wayland), with the edge barrier at 100 pixels "
                                     "and the corner barrier on: Murvatel does not run there, and KWin alone decides "
                                     "where the pointer goes.";
    const std::string screenEdges = "In System Settings, on the Screen Edges page (under Mouse & Touchpad in Plasma 6), "
                                    "turning \"Corner barrier\" off and setting \"Edge barrier\" to 0 lets the pointer "
                                    "across at once there";
    const std::string arrangement = "only the arrangement helps: in the display settings, line the monitors up so that "
                                    "their edges meet there; a push crosses wherever they meet, and beside a shorter "
                                    "neighbour only a step that overshoots the rows or columns between reaches it.";
    // Held: both corners (corner barrier) and the 9 pixels of 2's top and
    // left edges next to its corner (they slide onto it); nothing sticks
    // with the barriers off.
    EXPECT_EQ(verdict(diagonal, KwinDefaults),
              (std::vector<std::string>{kwinDefaults,
                                        "The pointer crosses only after a barrier's push at 2 corners and 18 edge pixels.",
                                        screenEdges + ", and then it sticks nowhere between these monitors."}));
    // Stuck: 1's top-right corner and rows 1..190 of its right edge, with
    // the barriers off too; held: 1's bottom-right and 2's left corners, 1's
    // rows 191..1078 (888), 2's left rows 201..1078 (878) and the 9 pixels
    // of 2's top edge next to its corner.
    EXPECT_EQ(verdict(shorter, KwinDefaults),
              (std::vector<std::string>{kwinDefaults,
                                        "The pointer sticks for ever between monitors at 1 corner and 190 edge pixels.",
                                        "It crosses only after a barrier's push at 3 corners and 1775 edge pixels.",
                                        screenEdges + "; it would still stick at 1 corner and 190 edge pixels.",
                                        "Where it sticks even with both barriers off, " + arrangement}));
    // wlroots: row 190 ties and goes to 2 as well.
    EXPECT_EQ(verdict(shorter, Wlroots),
              (std::vector<std::string>{"Judged by the wlroots rule (sway, Hyprland): a motion that would leave every "
                                        "monitor ends at the closest point of the closest one, with no barrier; "
                                        "Murvatel does not run there.",
                                        "The pointer sticks for ever between monitors at 1 corner and 189 edge pixels.",
                                        "Where it sticks, " + arrangement}));
    EXPECT_EQ(verdict(diagonal, KwinBarriersOff)[1],
              "The pointer crosses at once wherever it is pushed from one of these monitors toward another.");
}
INSTANTIATE_TEST_SUITE_P(Layouts, CompositorMapTest, testing::ValuesIn(CompositorCases), CaseName<CompositorCase>);

// KWin's pointer motion by motion, the long way: positions and the
// overshoot held at the barrier as KWin keeps them, in floating point. Each
// motion adds only its overshoot, the motion's clamped end less the pixel
// it is clamped back to, and the sum starts again whenever the kind of
// barrier (corner or edge) changes or the pointer is within an output; the
// motion whose sum passes the barrier lands almost its whole length on. A
// push of 10-pixel motions until the
// pointer leaves the monitor or stays put with nothing held, or 3000
// motions. It leaves the monitor `start` when it moves off that monitor's
// pixels; the push a barrier took is 10 pixels for each motion before.
Outcome KwinByHand(const std::vector<MonitorRect>& monitors, const DesktopRule& rule, const MonitorRect& start,
                   ScreenPoint pixel, Direction out) {
    const auto holder = [&](double x, double y) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const MonitorRect& r = monitors[i];
            if (r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return static_cast<int>(i);
        }
        return -1;
    };
    const auto clampX = [](double x, const MonitorRect& r) { return std::clamp(x, double(r.Left), double(r.Right) - 1); };
    const auto clampY = [](double y, const MonitorRect& r) { return std::clamp(y, double(r.Top), double(r.Bottom) - 1); };
    const auto nearest = [&](double x, double y) {
        int best = -1;
        double bestDistance = 0;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const MonitorRect& r = monitors[i];
            if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
            const double dx = clampX(x, r) - x, dy = clampY(y, r) - y;
            if (best < 0 || dx * dx + dy * dy < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = dx * dx + dy * dy;
            }
        }
        return best;
    };
    double x = pixel.X, y = pixel.Y, heldX = 0, heldY = 0;
    int lastKind = -1;  // 1 for the corner barrier, 0 for the edge barrier
    for (int motion = 0; motion < 3000; ++motion) {
        const double endX = x + 10 * out.dx, endY = y + 10 * out.dy;
        const MonitorRect& to = monitors[static_cast<std::size_t>(nearest(endX, endY))];
        const double toX = clampX(endX, to), toY = clampY(endY, to);
        double newX = toX, newY = toY;
        int passed = 0;  // the push of the barrier this motion passes
        if (to.Left <= x && x < to.Right && to.Top <= y && y < to.Bottom) {
            heldX = heldY = 0;
        } else {
            const MonitorRect& on = monitors[static_cast<std::size_t>(holder(x, y))];
            const double backX = clampX(toX, on), backY = clampY(toY, on);
            bool nearCorner = false;
            for (const double cx : {double(on.Left), double(on.Right)}) {
                for (const double cy : {double(on.Top), double(on.Bottom)}) {
                    nearCorner = nearCorner || std::abs(backX - cx) + std::abs(backY - cy) <= 15;
                }
            }
            const int kind = rule.cornerBarrier && nearCorner ? 1 : 0;
            const int barrier = kind == 1 ? 2000 : rule.edgeBarrier;
            if (kind != lastKind) heldX = heldY = 0;
            lastKind = kind;
            heldX += toX - backX;
            heldY += toY - backY;
            newX = backX;
            newY = backY;
            if (std::hypot(heldX, heldY) > barrier) {
                // Past the barrier: on by the whole motion where there is
                // none, else by almost all of it.
                const double part = barrier == 0 ? 1 : 1 - 1e-6;
                newX = backX + (toX - backX) * part;
                newY = backY + (toY - backY) * part;
                heldX = heldY = 0;
                if (barrier > 0) passed = 10 * motion;
            }
        }
        // Staying put with nothing held, or dropped off every output once
        // past the barrier: the same again for ever.
        const int landed = holder(std::floor(newX), std::floor(newY));
        if ((newX == x && newY == y && heldX == 0 && heldY == 0) || landed < 0) return {Outcome::Kind::Stops};
        x = newX;
        y = newY;
        const double px = std::floor(x), py = std::floor(y);
        if (!(start.Left <= px && px < start.Right && start.Top <= py && py < start.Bottom)) {
            return {Outcome::Kind::Crosses, landed + 1, passed};
        }
    }
    return {Outcome::Kind::Stops};
}

// wlroots' pointer motion by motion, the long way: a motion whose end lies
// on no output ends at the closest pixel of the closest output instead, by
// squared distance, the last listed on a tie; a push of 10-pixel motions
// until the pointer leaves the monitor or stays put.
Outcome WlrootsByHand(const std::vector<MonitorRect>& monitors, const MonitorRect& start, ScreenPoint pixel,
                      Direction out) {
    const auto holder = [&](std::int64_t x, std::int64_t y) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const MonitorRect& r = monitors[i];
            if (r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return static_cast<int>(i);
        }
        return -1;
    };
    std::int64_t x = pixel.X, y = pixel.Y;
    for (int motion = 0; motion < 1000; ++motion) {
        std::int64_t toX = x + 10 * out.dx, toY = y + 10 * out.dy;
        if (holder(toX, toY) < 0) {
            std::int64_t best = -1;
            std::int64_t closestX = 0, closestY = 0;
            for (const MonitorRect& r : monitors) {
                if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
                const std::int64_t cx = std::clamp<std::int64_t>(toX, r.Left, std::int64_t{r.Right} - 1);
                const std::int64_t cy = std::clamp<std::int64_t>(toY, r.Top, std::int64_t{r.Bottom} - 1);
                const std::int64_t distance = (cx - toX) * (cx - toX) + (cy - toY) * (cy - toY);
                if (best < 0 || distance <= best) {
                    best = distance;
                    closestX = cx;
                    closestY = cy;
                }
            }
            toX = closestX;
            toY = closestY;
        }
        if (toX == x && toY == y) return {Outcome::Kind::Stops};
        x = toX;
        y = toY;
        if (!(start.Left <= x && x < start.Right && start.Top <= y && y < start.Bottom)) {
            return {Outcome::Kind::Crosses, holder(x, y) + 1};
        }
    }
    return {Outcome::Kind::Stops};
}

// Every pixel of every edge and corner of seeded random small layouts
// (touching, gapped, overlapping and nested monitors, some smaller than a
// corner barrier's reach, some with edges far longer than the stretches
// around their breaks), on KWin with its barriers at random and on
// wlroots, against the motions pushed by hand.
TEST(CompositorMapAgainstTheMotions, EveryPixelHasTheOutcomeOfItsPush) {
    std::mt19937 random(20261217);
    const auto pick = [&](std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    constexpr int EdgeBarriers[] = {0, 1, 7, 100};
    for (int layout = 0; layout < 3000; ++layout) {
        // Some boxes big enough for stretches far from every break.
        const std::int32_t box = pick(0, 3) == 0 ? 500 : 160;
        std::vector<MonitorRect> monitors;
        for (int count = pick(1, 4); count > 0; --count) {
            MonitorRect r;
            const std::int32_t width = pick(1, box / 2);
            const std::int32_t height = pick(1, box / 2);
            r.Left = pick(0, box - width);
            r.Top = pick(0, box - height);
            r.Right = r.Left + width;
            r.Bottom = r.Top + height;
            monitors.push_back(r);
        }
        const bool kwin = pick(0, 2) != 0;
        const DesktopRule rule = kwin ? DesktopRule{DesktopKind::Kwin, EdgeBarriers[pick(0, 3)], pick(0, 1) == 1} : Wlroots;
        const auto byHand = PushedMap(monitors, [&](std::size_t self, ScreenPoint pixel, Direction out, bool) {
            return kwin ? KwinByHand(monitors, rule, monitors[self], pixel, out)
                        : WlrootsByHand(monitors, monitors[self], pixel, out);
        });
        ASSERT_EQ(PixelLines(MapLayout(monitors, false, rule)), PixelLines(byHand))
            << DesktopLine(rule) << '\n' << ScriptOf(monitors, false);
    }
}

}  // namespace
}  // namespace murvatel::sim
