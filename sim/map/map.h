// The stuck-cursor map of a layout: for every pixel of every monitor's edges
// and corners, what happens to a cursor pushed out of the monitor there, with
// the real cursor watch deciding where the system alone would stop it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "sim/map/desktop_rule.h"

namespace murvatel::sim {

struct Outcome {
    enum class Kind {
        Crosses,  // the next pixel outward (at a corner, along its row or its column) lies on a
                  // monitor: the system lets the cursor through
        Carried,  // the system stops it, the rules carry it onto another monitor
        Stops,    // stuck between monitors: another monitor faces it, yet the rules find nothing
        Outer,    // the system stops it at the outside of the desktop: no monitor faces it
        Error,    // the rules raise the overflow error
    };
    Kind kind = Kind::Stops;
    int monitor = 0;  // the monitor crossed to or carried onto, numbered from 1
    int push = 0;     // for Crosses, the push in pixels a compositor's barrier takes first

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

enum class Side { Top, Right, Bottom, Left };
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

// One pixel's step out of the monitor, across a side or diagonally past a
// corner; a negative dx leads left, a negative dy up.
struct Direction {
    int dx;
    int dy;
};

constexpr Direction Outward(Side side) {
    switch (side) {
        case Side::Top: return {0, -1};
        case Side::Right: return {1, 0};
        case Side::Bottom: return {0, 1};
        case Side::Left: return {-1, 0};
    }
    return {};
}

constexpr Direction Outward(Corner corner) {
    switch (corner) {
        case Corner::TopLeft: return {-1, -1};
        case Corner::TopRight: return {1, -1};
        case Corner::BottomRight: return {1, 1};
        case Corner::BottomLeft: return {-1, 1};
    }
    return {};
}

// Whether the side runs along a row, its pixels told apart by their columns.
constexpr bool Horizontal(Side side) { return Outward(side).dx == 0; }

// Neighbouring pixels of one side with the same outcome; From and To are
// columns of the top and bottom sides and rows of the others, both included.
struct EdgeRun {
    Side side;
    std::int32_t From;
    std::int32_t To;
    Outcome outcome;
};

struct MonitorMap {
    int number;  // 1, 2, ... in the order of the layout
    MonitorRect rect;
    std::vector<EdgeRun> runs;  // top, right, bottom, left, each in increasing order
    // In the order of Corner; empty for a rectangle that holds no pixel.
    std::vector<Outcome> corners;
};

// Maps each monitor of the layout, in its order. A cursor on an edge is
// pushed straight out from 40 pixels inside, too fast to be projected; on a
// corner pixel it is pushed diagonally; each push is one tick of the cursor
// watch, with no cool-down. A pixel that several monitors hold is mapped on
// each of their edges it lies on, with the outcome the watch gives it: the
// watch works from the first monitor listed that holds it. A pixel where
// the cursor stops is outer unless another monitor faces its side (lies
// wholly beyond the side's line, its extent along the side overlapping the
// monitor's) or its corner (faces either side of the corner, or lies wholly
// beyond both of its lines); a rectangle that holds no pixel faces nothing.
std::vector<MonitorMap> MapLayout(const std::vector<MonitorRect>& monitors, bool cornersOnly,
                                  const DesktopRule& rule = {});

// The lines of the summary, each without its newline; the SVG's data-line
// attributes carry exactly these.
std::string MonitorLine(const MonitorMap& monitor);
std::string EdgeLine(const MonitorMap& monitor, const EdgeRun& run);
std::string CornerLine(const MonitorMap& monitor, Corner corner);

// How much of what sticks between monitors is carried: the corner pixels
// and edge pixels that are carried or stuck between monitors, and of those
// the carried ones. Outer pixels, pixels that cross by themselves and
// errors count in neither.
struct Tally {
    std::int64_t cornersCarried = 0;
    std::int64_t corners = 0;
    std::int64_t edgeCarried = 0;
    std::int64_t edge = 0;

    friend bool operator==(const Tally&, const Tally&) = default;
};
Tally Count(const std::vector<MonitorMap>& map);

// Every line of every monitor, in order, then by the Windows rule
//   summary corners carried A of B, edge pixels carried C of D
// and by a compositor's
//   summary corners stuck A held B, edge pixels stuck C held D
// (stuck: the places that stop; held: those that cross after a barrier),
// each line ending in a newline.
std::string Summary(const std::vector<MonitorMap>& map, const DesktopRule& rule = {});

// The map in plain words, one sentence an item: how much of what sticks
// between monitors Murvatel carries; which of the two ways, with "corners"
// or without, to run it, when the map drawn the other way (`otherWay`)
// carries differently; where the stretches that no rule reaches lie, and
// what helps there: beside a monitor that touches the side, a move of one
// or two monitors that lines the two up, whose layout, mapped again,
// overlaps no monitors anew, cuts none off, and leaves fewer places stuck
// and fewer that no rule reaches, none new, with what that layout would
// still leave; where no move does, or their extents already overlap by all of
// the shorter one, that no arrangement does; across a gap, closing it; and
// where the rules overflow.
std::vector<std::string> Verdict(const std::vector<MonitorMap>& map, const std::vector<MonitorMap>& otherWay,
                                 bool cornersOnly);

// The map of a compositor's rule in plain words: which rule judged it, and
// that Murvatel does not run there; where the pointer sticks for ever and
// where it crosses only after a barrier's push; and what helps: on KWin, the
// Screen Edges settings that let it across at once, with what would still
// stick (`barriersOff`, the map with both barriers off), and on every such
// desktop lining the monitors up where nothing else does.
std::vector<std::string> CompositorVerdict(const std::vector<MonitorMap>& map, const DesktopRule& rule,
                                           const std::vector<MonitorMap>& barriersOff);

// "KWin", "wlroots", "Windows".
const char* RuleName(DesktopKind kind);

// The whole map as a standalone SVG picture about 1200 pixels wide, the
// verdict and a legend above it; the title says which rule judged it, and
// by the Windows rule whether Murvatel ran with "corners".
std::string MapSvg(const std::vector<MonitorMap>& map, bool cornersOnly, const std::vector<std::string>& verdict,
                   const DesktopRule& rule = {});

}  // namespace murvatel::sim
