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

// Cuts one side into runs of equal outcome. The loop runs in 64 bits, as
// a side may end at the last value of the range.
void MapSide(SimulatedDesktop& desktop, bool cornersOnly, MonitorHandle own, const MonitorRect& rect, Side side,
             std::vector<EdgeRun>& runs) {
    const bool horizontal = side == Side::Top || side == Side::Bottom;
    const std::int64_t first = std::int64_t{horizontal ? rect.Left : rect.Top} + 1;
    const std::int64_t last = std::int64_t{horizontal ? rect.Right : rect.Bottom} - 2;
    const std::int32_t fixed = side == Side::Top ? rect.Top
                               : side == Side::Bottom ? rect.Bottom - 1
                               : side == Side::Left ? rect.Left
                                                    : rect.Right - 1;
    const std::size_t firstRun = runs.size();
    for (std::int64_t along = first; along <= last; ++along) {
        const auto v = static_cast<std::int32_t>(along);
        const ScreenPoint pixel = horizontal ? ScreenPoint{v, fixed} : ScreenPoint{fixed, v};
        const Outcome outcome = PushOut(desktop, cornersOnly, own, pixel, Outward(side), true);
        if (runs.size() > firstRun && runs.back().outcome == outcome) {
            runs.back().To = v;
        } else {
            runs.push_back({side, v, v, outcome});
        }
    }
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

std::vector<MonitorMap> MapLayout(const std::vector<MonitorRect>& monitors, bool cornersOnly) {
    // The simulated desktop numbers its monitors 1, 2, ... as they are added,
    // and where two overlap the first one holds the point, as in the script.
    SimulatedDesktop desktop;
    std::vector<MonitorHandle> handles;
    for (const MonitorRect& rect : monitors) handles.push_back(desktop.AddMonitor(rect));

    std::vector<MonitorMap> map;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorRect& rect = monitors[i];
        MonitorMap& monitor = map.emplace_back(MonitorMap{Number(handles[i]), rect, {}, {}});
        if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
        for (Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
            MapSide(desktop, cornersOnly, handles[i], rect, side, monitor.runs);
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
