#include "replay/map.h"

#include <algorithm>
#include <limits>

#include "desktop/simulated_desktop.h"
#include "unstick/checked.h"
#include "unstick/crossing_rules.h"

namespace murvatel::replay {
namespace {

// How far inside the monitor a pushed cursor was on the tick before: well
// beyond SpeedLimit, so the rules see a fast push and make no projection.
constexpr std::int64_t PushDistance = 40;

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

// Whether the side runs along a row, its pixels told apart by their columns.
constexpr bool Horizontal(Side side) { return side == Side::Top || side == Side::Bottom; }

constexpr Direction Outward(Corner corner) {
    switch (corner) {
        case Corner::TopLeft: return {-1, -1};
        case Corner::TopRight: return {1, -1};
        case Corner::BottomRight: return {1, 1};
        case Corner::BottomLeft: return {-1, 1};
    }
    return {};
}

constexpr bool InRange(std::int64_t v) {
    return std::numeric_limits<std::int32_t>::min() <= v && v <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

int Number(MonitorHandle handle) { return static_cast<int>(handle); }

// What happens to a cursor on `pixel` of `own` pushed one step in `out`.
// Only an edge pixel can cross by itself: on a corner pixel a cursor that
// slid along the edge has already been stopped by the system.
Outcome PushOut(SimulatedDesktop& desktop, bool cornersOnly, MonitorHandle own, ScreenPoint pixel, Direction out,
                bool systemMayCross) {
    const std::int64_t beyondX = std::int64_t{pixel.X} + out.dx;
    const std::int64_t beyondY = std::int64_t{pixel.Y} + out.dy;
    if (systemMayCross && InRange(beyondX) && InRange(beyondY)) {
        const MonitorHandle beyond = desktop.MonitorFromPoint({static_cast<std::int32_t>(beyondX),
                                                               static_cast<std::int32_t>(beyondY)});
        if (beyond != MonitorHandle::None) return {Outcome::Kind::Crosses, Number(beyond)};
    }
    // Near the ends of the range the cursor cannot have come from farther
    // than the range's last pixel; where not even one pixel lies inward, no
    // push can arrive and the watch, seeing no motion, never runs the rules.
    const ScreenPoint last{Clamped(pixel.X - PushDistance * out.dx), Clamped(pixel.Y - PushDistance * out.dy)};
    if (last == pixel) return {Outcome::Kind::Stops};

    ScreenPoint target = pixel;
    desktop.calls.clear();
    try {
        if (FindJumpTarget(desktop, cornersOnly, last, own, target) == JumpSearch::Hit) {
            return {Outcome::Kind::Carried, Number(desktop.MonitorFromPoint(target))};
        }
    } catch (const EIntOverflow&) {
        return {Outcome::Kind::Error};
    }
    return {Outcome::Kind::Stops};
}

// Every probe PushOut makes for an edge pixel, and the pixel beyond it,
// lies on the pixel's own line across the edge; so along a side the outcome
// can change only where a monitor's extent along that axis starts or ends
// (the side's own monitor included, which brings in its corner pixels and
// corner blocks), and where the projection's doubling of the coordinate
// starts to overflow. Returns those breaks, sorted.
std::vector<std::int64_t> Breaks(const std::vector<MonitorRect>& monitors, bool horizontal) {
    constexpr std::int64_t doublingOverflows = std::int64_t{1} << 30;
    std::vector<std::int64_t> breaks = {-doublingOverflows, doublingOverflows};
    for (const MonitorRect& rect : monitors) {
        breaks.push_back(horizontal ? rect.Left : rect.Top);
        breaks.push_back(horizontal ? rect.Right : rect.Bottom);
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

// Within this many pixels of a break every pixel is run through the rules:
// the farthest change, at an end of a corner block, lies between the
// pixels EdgeMargin and EdgeMargin + 1 away from the break.
constexpr std::int64_t BreakWindow = EdgeMargin + 2;

// Cuts one side into runs of equal outcome. Around the breaks each pixel is
// pushed out; a gap between them is taken as one run only where its two end
// pixels and its middle one agree, and is otherwise pushed out pixel by
// pixel, so that a break missed from the list costs time, not a wrong map.
// The coordinates are 64-bit, as a side may end at the last value of the
// range.
void MapSide(SimulatedDesktop& desktop, bool cornersOnly, Sweep sweep, const std::vector<std::int64_t>& breaks,
             MonitorHandle own, const MonitorRect& rect, Side side, std::vector<EdgeRun>& runs) {
    const bool horizontal = Horizontal(side);
    const std::int64_t first = std::int64_t{horizontal ? rect.Left : rect.Top} + 1;
    const std::int64_t last = std::int64_t{horizontal ? rect.Right : rect.Bottom} - 2;
    const std::int32_t fixed = side == Side::Top ? rect.Top
                               : side == Side::Bottom ? rect.Bottom - 1
                               : side == Side::Left ? rect.Left
                                                    : rect.Right - 1;
    const auto outcomeAt = [&](std::int64_t along) {
        const auto v = static_cast<std::int32_t>(along);
        const ScreenPoint pixel = horizontal ? ScreenPoint{v, fixed} : ScreenPoint{fixed, v};
        return PushOut(desktop, cornersOnly, own, pixel, Outward(side), true);
    };
    const std::size_t firstRun = runs.size();
    const auto append = [&](std::int64_t from, std::int64_t to, const Outcome& outcome) {
        if (runs.size() > firstRun && runs.back().outcome == outcome) {
            runs.back().To = static_cast<std::int32_t>(to);
        } else {
            runs.push_back({side, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to), outcome});
        }
    };
    const auto eachPixel = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t along = from; along <= to; ++along) append(along, along, outcomeAt(along));
    };
    const auto gap = [&](std::int64_t from, std::int64_t to) {
        const Outcome outcome = outcomeAt(from);
        if (outcomeAt(to) == outcome && outcomeAt(from + (to - from) / 2) == outcome) {
            append(from, to, outcome);
        } else {
            eachPixel(from, to);
        }
    };

    if (sweep == Sweep::EveryPixel) {
        eachPixel(first, last);
        return;
    }
    std::int64_t next = first;  // the first pixel not mapped yet
    for (const std::int64_t at : breaks) {
        const std::int64_t from = std::max(at - BreakWindow, next);
        const std::int64_t to = std::min(at + BreakWindow, last);
        if (from > to) continue;  // mapped already, or off the side
        if (next < from) gap(next, from - 1);
        eachPixel(from, to);
        next = to + 1;
    }
    if (next <= last) gap(next, last);
}

ScreenPoint CornerPixel(const MonitorRect& rect, Corner corner) {
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    return {left ? rect.Left : rect.Right - 1, top ? rect.Top : rect.Bottom - 1};
}

const char* SideName(Side side) {
    constexpr const char* names[] = {"top", "right", "bottom", "left"};
    return names[static_cast<int>(side)];
}

const char* CornerName(Corner corner) {
    constexpr const char* names[] = {"top-left", "top-right", "bottom-right", "bottom-left"};
    return names[static_cast<int>(corner)];
}

const char* KindName(Outcome::Kind kind) {
    constexpr const char* names[] = {"crosses", "carried", "stops", "error"};
    return names[static_cast<int>(kind)];
}

std::string OutcomeText(const Outcome& outcome) {
    std::string text = KindName(outcome.kind);
    if (outcome.kind == Outcome::Kind::Crosses || outcome.kind == Outcome::Kind::Carried) {
        text += ' ' + std::to_string(outcome.monitor);
    }
    return text;
}

}  // namespace

std::vector<MonitorMap> MapLayout(const std::vector<MonitorRect>& monitors, bool cornersOnly, Sweep sweep) {
    // The simulated desktop numbers its monitors 1, 2, ... as they are added,
    // and where two overlap the first one holds the point, as in the script.
    SimulatedDesktop desktop;
    std::vector<MonitorHandle> handles;
    for (const MonitorRect& rect : monitors) handles.push_back(desktop.AddMonitor(rect));

    const std::vector<std::int64_t> columnBreaks = Breaks(monitors, true);
    const std::vector<std::int64_t> rowBreaks = Breaks(monitors, false);

    std::vector<MonitorMap> map;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorRect& rect = monitors[i];
        MonitorMap& monitor = map.emplace_back(MonitorMap{Number(handles[i]), rect, {}, {}});
        if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
        for (Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
            MapSide(desktop, cornersOnly, sweep, Horizontal(side) ? columnBreaks : rowBreaks, handles[i], rect, side,
                    monitor.runs);
        }
        for (Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomRight, Corner::BottomLeft}) {
            monitor.corners.push_back(
                PushOut(desktop, cornersOnly, handles[i], CornerPixel(rect, corner), Outward(corner), false));
        }
    }
    return map;
}

std::string MonitorLine(const MonitorMap& monitor) {
    const MonitorRect& r = monitor.rect;
    return "monitor " + std::to_string(monitor.number) + ' ' + std::to_string(r.Left) + ' ' + std::to_string(r.Top) +
           ' ' + std::to_string(r.Right) + ' ' + std::to_string(r.Bottom);
}

std::string EdgeLine(const MonitorMap& monitor, const EdgeRun& run) {
    return "edge " + std::to_string(monitor.number) + ' ' + SideName(run.side) + ' ' + std::to_string(run.From) +
           ".." + std::to_string(run.To) + ' ' + OutcomeText(run.outcome);
}

std::string CornerLine(const MonitorMap& monitor, Corner corner) {
    return "corner " + std::to_string(monitor.number) + ' ' + CornerName(corner) + ' ' +
           OutcomeText(monitor.corners[static_cast<std::size_t>(corner)]);
}

std::string Summary(const std::vector<MonitorMap>& map) {
    std::string text;
    for (const MonitorMap& monitor : map) {
        text += MonitorLine(monitor) + '\n';
        for (const EdgeRun& run : monitor.runs) text += EdgeLine(monitor, run) + '\n';
        for (std::size_t c = 0; c < monitor.corners.size(); ++c) {
            text += CornerLine(monitor, static_cast<Corner>(c)) + '\n';
        }
    }
    return text;
}

}  // namespace murvatel::replay
