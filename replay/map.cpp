#include "replay/map.h"

#include <algorithm>
#include <limits>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "unstick/crossing_rules.h"
#include "unstick/cursor_watch.h"

namespace murvatel::replay {
namespace {

// How far inside the monitor a pushed cursor was on the tick before: well
// beyond SpeedLimit, so the watch sees a fast push and makes no projection.
constexpr std::int64_t PushDistance = 40;

constexpr bool InRange(std::int64_t v) {
    return std::numeric_limits<std::int32_t>::min() <= v && v <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

int Number(MonitorHandle handle) { return static_cast<int>(handle); }

// What happens to a cursor pushed one step in `out` from `pixel`: the next
// pixel beyond lies on a monitor, and the system lets it through; or the
// system stops it there, and the tick that sees it arrive from PushDistance
// pixels inside decides, exactly as the running program's watch does. So
// where monitors overlap the watch's own choice of monitor counts: the first
// one listed that holds the pixel. Only an edge pixel can cross by itself: on
// a corner pixel a cursor that slid along the edge has already been stopped.
Outcome PushOut(SimulatedDesktop& desktop, const Settings& settings, ScreenPoint pixel, Direction out,
                bool systemMayCross) {
    const std::int64_t beyondX = std::int64_t{pixel.X} + out.dx;
    const std::int64_t beyondY = std::int64_t{pixel.Y} + out.dy;
    if (systemMayCross && InRange(beyondX) && InRange(beyondY)) {
        const MonitorHandle beyond = desktop.MonitorFromPoint({static_cast<std::int32_t>(beyondX),
                                                               static_cast<std::int32_t>(beyondY)});
        if (beyond != MonitorHandle::None) return {Outcome::Kind::Crosses, Number(beyond)};
    }
    // Near the ends of the range the cursor cannot have come from farther
    // than the range's last pixel; where not even one pixel lies inward, the
    // watch sees no motion and rests.
    WatchState watch{.LastPos = {Clamped(pixel.X - PushDistance * out.dx), Clamped(pixel.Y - PushDistance * out.dy)}};
    desktop.cursor = pixel;
    desktop.calls.clear();
    try {
        if (CheckCursor(desktop, settings, watch) == TickOutcome::Move) {
            return {Outcome::Kind::Carried, Number(desktop.MonitorFromPoint(watch.LastPos))};
        }
    } catch (const EIntOverflow&) {
        return {Outcome::Kind::Error};
    }
    return {Outcome::Kind::Stops};
}

// For a pixel of a side, the pixel beyond it, the point the push comes from
// and the probes of the watch all lie on the pixel's own line across the
// edge, except at the corner pixels and corner blocks of the monitor that
// holds it. So along a side the outcome can change only near where some
// monitor's extent along that axis starts or ends (where the monitor that
// holds the pixel, a probe or the pixel beyond changes, and where corners
// lie), and where the projection's doubling of the coordinate starts to
// overflow. Returns those breaks, sorted.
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

// Within this many pixels of a break every pixel is pushed out: the
// farthest change, at an end of a corner block, lies between the pixels
// EdgeMargin and EdgeMargin + 1 away from the break.
constexpr std::int64_t BreakWindow = EdgeMargin + 2;

// Cuts one side into runs of equal outcome. Around the breaks each pixel is
// pushed out. Between two breaks the outcome is the same on every pixel, as
// said above, so a stretch there is pushed out at its two ends and its
// middle only, and taken as one run when they agree; should they not, it is
// pushed out pixel by pixel. Those three pixels would not catch every kind
// of change that a break missing from the list could bring, so the map is
// as right as the list, which the random-layout test checks against every
// pixel. The coordinates are 64-bit, as a side may end at the last value of
// the range.
void MapSide(SimulatedDesktop& desktop, const Settings& settings, const std::vector<std::int64_t>& breaks,
             const MonitorRect& rect, Side side, std::vector<EdgeRun>& runs) {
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
        return PushOut(desktop, settings, pixel, Outward(side), true);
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
    const Direction out = Outward(corner);
    return {out.dx < 0 ? rect.Left : rect.Right - 1, out.dy < 0 ? rect.Top : rect.Bottom - 1};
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
    const Settings settings{.CornersOnly = cornersOnly};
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
            MapSide(desktop, settings, Horizontal(side) ? columnBreaks : rowBreaks, rect, side, monitor.runs);
        }
        for (Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomRight, Corner::BottomLeft}) {
            monitor.corners.push_back(
                PushOut(desktop, settings, CornerPixel(rect, corner), Outward(corner), false));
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
