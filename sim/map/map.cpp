#include "sim/map/map.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "sim/map/compositor_push.h"
#include "unstick/crossing_rules.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {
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

// The monitor that holds the pixel one step in `out` from `pixel`, if any.
MonitorHandle Beyond(SimulatedDesktop& desktop, ScreenPoint pixel, Direction out) {
    const std::int64_t beyondX = std::int64_t{pixel.X} + out.dx;
    const std::int64_t beyondY = std::int64_t{pixel.Y} + out.dy;
    if (!InRange(beyondX) || !InRange(beyondY)) return MonitorHandle::None;
    return desktop.MonitorFromPoint({static_cast<std::int32_t>(beyondX), static_cast<std::int32_t>(beyondY)});
}

// What happens to a cursor pushed one step in `out` from `pixel`, where the
// system stops it: the tick that sees it arrive from PushDistance pixels
// inside decides, exactly as the running program's watch does. So where
// monitors overlap the watch's own choice of monitor counts: the first one
// listed that holds the pixel.
Outcome PushOut(SimulatedDesktop& desktop, const Settings& settings, ScreenPoint pixel, Direction out) {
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

bool HoldsAPixel(const MonitorRect& r) { return r.Left < r.Right && r.Top < r.Bottom; }

// Whether `other` lies wholly beyond the line that a step in `out` leaves
// `monitor` across: beyond its right edge for a step right, and so on; a
// step that does not move along that axis crosses no line.
bool BeyondX(const MonitorRect& other, const MonitorRect& monitor, int dx) {
    return dx > 0 ? other.Left >= monitor.Right : dx < 0 && other.Right <= monitor.Left;
}
bool BeyondY(const MonitorRect& other, const MonitorRect& monitor, int dy) {
    return dy > 0 ? other.Top >= monitor.Bottom : dy < 0 && other.Bottom <= monitor.Top;
}

// Whether `other` faces the side or corner of `monitor`, as MapLayout
// tells stuck places from outer ones.
bool Faces(const MonitorRect& other, const MonitorRect& monitor, Side side) {
    const Direction out = Outward(side);
    const bool alongOverlaps = Horizontal(side) ? other.Left < monitor.Right && other.Right > monitor.Left
                                                : other.Top < monitor.Bottom && other.Bottom > monitor.Top;
    return HoldsAPixel(other) && alongOverlaps && (BeyondX(other, monitor, out.dx) || BeyondY(other, monitor, out.dy));
}

bool Faces(const MonitorRect& other, const MonitorRect& monitor, Corner corner) {
    const Direction out = Outward(corner);
    const Side column = out.dx < 0 ? Side::Left : Side::Right;
    const Side row = out.dy < 0 ? Side::Top : Side::Bottom;
    return Faces(other, monitor, column) || Faces(other, monitor, row) ||
           (HoldsAPixel(other) && BeyondX(other, monitor, out.dx) && BeyondY(other, monitor, out.dy));
}

// The monitors, numbered from 1, that face the side or corner of monitor
// `which` of the layout.
template <typename Place>
std::vector<int> Facing(const std::vector<MonitorRect>& monitors, std::size_t which, Place place) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (i != which && Faces(monitors[i], monitors[which], place)) numbers.push_back(static_cast<int>(i + 1));
    }
    return numbers;
}

// A stop where a monitor faces is stuck between monitors; elsewhere the
// cursor has reached the outside of the desktop.
Outcome Classified(Outcome outcome, bool faced) {
    if (outcome.kind == Outcome::Kind::Stops && !faced) outcome.kind = Outcome::Kind::Outer;
    return outcome;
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
// EdgeMargin and EdgeMargin + 1 away from the break. By a compositor's
// rule, the farthest lies where a corner barrier's reach ends, or where a
// step's end comes nearer another monitor than its own.
constexpr std::int64_t BreakWindow = EdgeMargin + 2;
constexpr std::int64_t CompositorBreakWindow = CornerReach + PushStep + 2;

// Where a cursor pushed from a pixel one step in a direction goes, before
// stops are told from outer ones.
using PixelOutcome = std::function<Outcome(ScreenPoint, Direction)>;

// Cuts one side into runs of equal outcome. Around the breaks each pixel is
// pushed out. Between two breaks the outcome is the same on every pixel, as
// said above, so a stretch there is pushed out at its two ends and its
// middle only, and taken as one run when they agree; should they not, it is
// pushed out pixel by pixel. Those three pixels would not catch every kind
// of change that a break missing from the list could bring, so the map is
// as right as the list, which the random-layout test checks against every
// pixel. The coordinates are 64-bit, as a side may end at the last value of
// the range.
void MapSide(const PixelOutcome& pushOut, std::int64_t window, const std::vector<std::int64_t>& breaks,
             const MonitorRect& rect, Side side, bool faced, std::vector<EdgeRun>& runs) {
    const bool horizontal = Horizontal(side);
    const std::int64_t first = std::int64_t{horizontal ? rect.Left : rect.Top} + 1;
    const std::int64_t last = std::int64_t{horizontal ? rect.Right : rect.Bottom} - 2;
    const std::int32_t fixed = side == Side::Top ? rect.Top
                               : side == Side::Bottom ? rect.Bottom - 1
                               : side == Side::Left ? rect.Left
                                                    : rect.Right - 1;
    const auto outcomeAt = [&](std::int64_t along) {
        const auto v = static_cast<std::int32_t>(along);
        return Classified(pushOut(horizontal ? ScreenPoint{v, fixed} : ScreenPoint{fixed, v}, Outward(side)), faced);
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
        const std::int64_t from = std::max(at - window, next);
        const std::int64_t to = std::min(at + window, last);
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

// A corner pixel is stuck only where the system stops a cursor moving along
// either of its edges: where the next pixel out along its row and the next
// one out along its column both lie on no monitor. Otherwise a cursor slid
// along the edge toward that monitor passes by itself (onto the one along
// the row first), and whatever the rules then do with a cursor stopped on
// the corner lands it within two pixels of where it was going. Where it is
// stuck, it is pushed out diagonally.
Outcome CornerOutcome(SimulatedDesktop& desktop, const Settings& settings, const MonitorRect& rect, Corner corner,
                      bool faced) {
    const ScreenPoint pixel = CornerPixel(rect, corner);
    const Direction out = Outward(corner);
    for (const Direction along : {Direction{out.dx, 0}, Direction{0, out.dy}}) {
        if (const MonitorHandle beyond = Beyond(desktop, pixel, along); beyond != MonitorHandle::None) {
            return {Outcome::Kind::Crosses, Number(beyond)};
        }
    }
    return Classified(PushOut(desktop, settings, pixel, out), faced);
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
    constexpr const char* names[] = {"crosses", "carried", "stops", "outer", "error"};
    return names[static_cast<int>(kind)];
}

std::string OutcomeText(const Outcome& outcome) {
    std::string text = KindName(outcome.kind);
    if (outcome.kind == Outcome::Kind::Crosses || outcome.kind == Outcome::Kind::Carried) {
        text += ' ' + std::to_string(outcome.monitor);
    }
    if (outcome.push != 0) text += " after " + std::to_string(outcome.push);
    return text;
}

// "1 corner", "2 corners".
std::string Counted(std::int64_t count, const std::string& thing) {
    return std::to_string(count) + ' ' + thing + (count == 1 ? "" : "s");
}

// "1 corner and 199 edge pixels", leaving out a kind of which there is none.
std::string Places(std::int64_t corners, std::int64_t pixels) {
    std::string text = corners > 0 ? Counted(corners, "corner") : "";
    if (corners > 0 && pixels > 0) text += " and ";
    if (pixels > 0) text += Counted(pixels, "edge pixel");
    return text;
}

// "at 1 of 2 corners and along 0 of 342 edge pixels", leaving out a kind of
// place where nothing sticks.
std::string CarriedOf(const Tally& tally) {
    std::string text;
    if (tally.corners > 0) text = "at " + std::to_string(tally.cornersCarried) + " of " + Counted(tally.corners, "corner");
    if (tally.corners > 0 && tally.edge > 0) text += " and ";
    if (tally.edge > 0) text += "along " + std::to_string(tally.edgeCarried) + " of " + Counted(tally.edge, "edge pixel");
    return text;
}

// "monitor 2", "monitors 2 and 3", "monitors 1, 2 and 3".
std::string MonitorNames(const std::vector<int>& numbers) {
    std::string text = numbers.size() == 1 ? "monitor " : "monitors ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// Whether `other` lies right against the side's line, no gap between.
bool Touches(const MonitorRect& other, const MonitorRect& monitor, Side side) {
    switch (side) {
        case Side::Top: return other.Bottom == monitor.Top;
        case Side::Right: return other.Left == monitor.Right;
        case Side::Bottom: return other.Top == monitor.Bottom;
        case Side::Left: return other.Right == monitor.Left;
    }
    return false;
}

// The stuck places of one monitor that face the same monitors across a gap.
struct Stuck {
    std::int64_t corners = 0;
    std::int64_t pixels = 0;
};

// The monitor, numbered from 1, and the monitors its places face.
using StuckKey = std::pair<int, std::vector<int>>;

// "2 corners and 1078 edge pixels of monitor 1 face monitor 2", and how
// many places the clauses name.
std::pair<std::string, std::int64_t> FacingClauses(const std::map<StuckKey, Stuck>& stuck) {
    std::vector<std::string> clauses;
    std::int64_t places = 0;
    for (const auto& [key, group] : stuck) {
        const auto& [number, facing] = key;
        clauses.push_back(Places(group.corners, group.pixels) + " of monitor " + std::to_string(number) +
                          (group.corners + group.pixels == 1 ? " faces " : " face ") + MonitorNames(facing));
        places += group.corners + group.pixels;
    }
    std::string text;
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        if (i > 0) text += i + 1 == clauses.size() ? ", and " : ", ";
        text += clauses[i];
    }
    if (clauses.size() > 1) text += ',';
    return {text, places};
}

}  // namespace

std::vector<MonitorMap> MapLayout(const std::vector<MonitorRect>& monitors, bool cornersOnly, const DesktopRule& rule) {
    const Settings settings{.CornersOnly = cornersOnly};
    // The simulated desktop numbers its monitors 1, 2, ... as they are added,
    // and where two overlap the first one holds the point, as in the script.
    SimulatedDesktop desktop;
    std::vector<MonitorHandle> handles;
    for (const MonitorRect& rect : monitors) handles.push_back(desktop.AddMonitor(rect));

    const std::vector<std::int64_t> columnBreaks = Breaks(monitors, true);
    const std::vector<std::int64_t> rowBreaks = Breaks(monitors, false);

    // By the Windows rule the system lets the cursor onto a monitor that
    // holds the next pixel out, and elsewhere the watch decides; by a
    // compositor's rule the compositor alone decides.
    const bool windows = rule.kind == DesktopKind::Windows;
    std::size_t mapped = 0;  // the monitor whose edges are mapped
    const PixelOutcome edgeOutcome = [&](ScreenPoint pixel, Direction out) {
        if (!windows) return CompositorPush(monitors, rule, mapped, pixel, out);
        if (const MonitorHandle beyond = Beyond(desktop, pixel, out); beyond != MonitorHandle::None) {
            return Outcome{Outcome::Kind::Crosses, Number(beyond)};
        }
        return PushOut(desktop, settings, pixel, out);
    };

    std::vector<MonitorMap> map;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const MonitorRect& rect = monitors[i];
        mapped = i;
        MonitorMap& monitor = map.emplace_back(MonitorMap{Number(handles[i]), rect, {}, {}});
        if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
        for (Side side : {Side::Top, Side::Right, Side::Bottom, Side::Left}) {
            MapSide(edgeOutcome, windows ? BreakWindow : CompositorBreakWindow,
                    Horizontal(side) ? columnBreaks : rowBreaks, rect, side, !Facing(monitors, i, side).empty(),
                    monitor.runs);
        }
        for (Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomRight, Corner::BottomLeft}) {
            const bool faced = !Facing(monitors, i, corner).empty();
            monitor.corners.push_back(
                windows ? CornerOutcome(desktop, settings, rect, corner, faced)
                        : Classified(CompositorPush(monitors, rule, i, CornerPixel(rect, corner), Outward(corner)),
                                     faced));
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

Tally Count(const std::vector<MonitorMap>& map) {
    Tally tally;
    for (const MonitorMap& monitor : map) {
        for (const EdgeRun& run : monitor.runs) {
            const std::int64_t length = std::int64_t{run.To} - run.From + 1;
            if (run.outcome.kind == Outcome::Kind::Carried) tally.edgeCarried += length;
            if (run.outcome.kind == Outcome::Kind::Carried || run.outcome.kind == Outcome::Kind::Stops) {
                tally.edge += length;
            }
        }
        for (const Outcome& corner : monitor.corners) {
            if (corner.kind == Outcome::Kind::Carried) ++tally.cornersCarried;
            if (corner.kind == Outcome::Kind::Carried || corner.kind == Outcome::Kind::Stops) ++tally.corners;
        }
    }
    return tally;
}

namespace {

// The places of a compositor's map: those that stick for ever between
// monitors, and those that cross only after a barrier's push.
struct CompositorTally {
    Stuck stuck;
    Stuck held;
};

CompositorTally CountCompositor(const std::vector<MonitorMap>& map) {
    CompositorTally tally;
    const auto add = [&](const Outcome& outcome, std::int64_t pixels, bool corner) {
        Stuck* group = outcome.kind == Outcome::Kind::Stops                      ? &tally.stuck
                       : outcome.kind == Outcome::Kind::Crosses && outcome.push ? &tally.held
                                                                                : nullptr;
        if (group) (corner ? group->corners : group->pixels) += pixels;
    };
    for (const MonitorMap& monitor : map) {
        for (const EdgeRun& run : monitor.runs) add(run.outcome, std::int64_t{run.To} - run.From + 1, false);
        for (const Outcome& corner : monitor.corners) add(corner, 1, true);
    }
    return tally;
}

bool Any(const Stuck& places) { return places.corners + places.pixels > 0; }

}  // namespace

std::string Summary(const std::vector<MonitorMap>& map, const DesktopRule& rule) {
    std::string text;
    for (const MonitorMap& monitor : map) {
        text += MonitorLine(monitor) + '\n';
        for (const EdgeRun& run : monitor.runs) text += EdgeLine(monitor, run) + '\n';
        for (std::size_t c = 0; c < monitor.corners.size(); ++c) {
            text += CornerLine(monitor, static_cast<Corner>(c)) + '\n';
        }
    }
    if (rule.kind != DesktopKind::Windows) {
        const CompositorTally places = CountCompositor(map);
        return text + "summary corners stuck " + std::to_string(places.stuck.corners) + " held " +
               std::to_string(places.held.corners) + ", edge pixels stuck " + std::to_string(places.stuck.pixels) +
               " held " + std::to_string(places.held.pixels) + '\n';
    }
    const Tally tally = Count(map);
    return text + "summary corners carried " + std::to_string(tally.cornersCarried) + " of " +
           std::to_string(tally.corners) + ", edge pixels carried " + std::to_string(tally.edgeCarried) + " of " +
           std::to_string(tally.edge) + '\n';
}

}  // namespace murvatel::sim

namespace murvatel::sim {
namespace {

// Along a side: a monitor's rows for the left and right sides, its columns
// for the top and bottom.
std::pair<std::int64_t, std::int64_t> Extent(const MonitorRect& r, Side side) {
    return Horizontal(side) ? std::pair<std::int64_t, std::int64_t>{r.Left, r.Right}
                            : std::pair<std::int64_t, std::int64_t>{r.Top, r.Bottom};
}

// The monitors, as indices, that face the side and touch its line.
std::vector<std::size_t> Touching(const std::vector<MonitorRect>& monitors, std::size_t which, Side side) {
    std::vector<std::size_t> touching;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (i != which && Faces(monitors[i], monitors[which], side) && Touches(monitors[i], monitors[which], side)) {
            touching.push_back(i);
        }
    }
    return touching;
}

// Where along a side a stuck place lies among the monitors that touch it:
// before all of them, after all of them, between two, or beside one.
struct Stretch {
    std::size_t monitor;
    Side side;
    enum class Where { Before, After, Between, Beside } where;
    std::size_t first;   // the monitor it lies before, after, beside, or after which it lies
    std::size_t second;  // between first and this one
    friend auto operator<=>(const Stretch&, const Stretch&) = default;
};

Stretch Locate(const std::vector<MonitorRect>& monitors, std::size_t which, Side side,
               const std::vector<std::size_t>& touching, std::int64_t along) {
    std::optional<std::size_t> before, after;  // the nearest that ends at or before it, that starts after it
    for (const std::size_t t : touching) {
        const auto [from, to] = Extent(monitors[t], side);
        if (from <= along && along < to) return {which, side, Stretch::Where::Beside, t, t};
        if (to <= along && (!before || Extent(monitors[*before], side).second < to)) before = t;
        if (from > along && (!after || Extent(monitors[*after], side).first > from)) after = t;
    }
    if (before && after) return {which, side, Stretch::Where::Between, *before, *after};
    if (after) return {which, side, Stretch::Where::Before, *after, *after};
    return {which, side, Stretch::Where::After, *before, *before};
}

std::string Numbered(std::size_t index) { return std::to_string(index + 1); }

// "The cursor sticks on 200 rows at the top of monitor 1's right edge, above monitor 2."
std::string StretchSentence(const Stretch& stretch, std::int64_t places) {
    const bool rows = !Horizontal(stretch.side);
    std::string text = "The cursor sticks on " + Counted(places, rows ? "row" : "column") + ' ';
    const std::string edge = "monitor " + Numbered(stretch.monitor) + "'s " + SideName(stretch.side) + " edge";
    const std::string first = "monitor " + Numbered(stretch.first);
    switch (stretch.where) {
        case Stretch::Where::Before:
            return text + (rows ? "at the top of " : "at the left end of ") + edge + ", " +
                   (rows ? "above " : "left of ") + first + '.';
        case Stretch::Where::After:
            return text + (rows ? "at the bottom of " : "at the right end of ") + edge + ", " +
                   (rows ? "below " : "right of ") + first + '.';
        case Stretch::Where::Between:
            return text + "of " + edge + " between monitors " + Numbered(stretch.first) + " and " +
                   Numbered(stretch.second) + '.';
        case Stretch::Where::Beside: return text + "of " + edge + " beside " + first + '.';
    }
    return text;
}

// What is left to stick on the map of a layout, in one sentence.
std::string Remaining(const Tally& tally) {
    if (tally.corners + tally.edge == 0) return "the cursor would not stick between these monitors.";
    return "Murvatel would carry the cursor " + CarriedOf(tally) + " where it would still stick between monitors.";
}

// A stretch of places on the monitor with index `monitor`: along its side
// `where` (0 to 3, in the order of Side), from and to counted in columns or
// rows from the monitor's own left or top, both included; or its corner
// `where` - 4 (in the order of Corner), from and to 0. Counted on the
// monitor itself, a place keeps its name when the monitor is moved.
struct Place {
    std::size_t monitor;
    int where;
    std::int64_t from;
    std::int64_t to;
};

bool BeforeInOrder(const Place& a, const Place& b) {
    return std::tuple{a.monitor, a.where, a.from} < std::tuple{b.monitor, b.where, b.from};
}

std::int64_t Size(const std::vector<Place>& places) {
    std::int64_t size = 0;
    for (const Place& p : places) size += p.to - p.from + 1;
    return size;
}

// The places of a map whose outcome is one of `kinds`, in order, each
// joined to the one before where they meet.
std::vector<Place> PlacesOf(const std::vector<MonitorMap>& map, std::initializer_list<Outcome::Kind> kinds) {
    const auto wanted = [&](const Outcome& outcome) {
        return std::find(kinds.begin(), kinds.end(), outcome.kind) != kinds.end();
    };
    std::vector<Place> places;
    for (std::size_t i = 0; i < map.size(); ++i) {
        for (const EdgeRun& run : map[i].runs) {
            if (!wanted(run.outcome)) continue;
            const std::int64_t origin = Extent(map[i].rect, run.side).first;
            const Place place{i, static_cast<int>(run.side), run.From - origin, run.To - origin};
            Place* last = places.empty() ? nullptr : &places.back();
            if (last && last->monitor == i && last->where == place.where && last->to + 1 == place.from) {
                last->to = place.to;
            } else {
                places.push_back(place);
            }
        }
        for (std::size_t c = 0; c < map[i].corners.size(); ++c) {
            if (wanted(map[i].corners[c])) places.push_back({i, 4 + static_cast<int>(c), 0, 0});
        }
    }
    return places;
}

// Whether `p` lies wholly within one of `places`, and whether it shares a
// place with them; `places` in order and joined, as PlacesOf gives them.
bool Within(const Place& p, const std::vector<Place>& places) {
    const auto after = std::upper_bound(places.begin(), places.end(), p, BeforeInOrder);
    if (after == places.begin()) return false;
    const Place& q = *std::prev(after);
    return q.monitor == p.monitor && q.where == p.where && p.to <= q.to;
}
bool Meets(const Place& p, const std::vector<Place>& places) {
    const auto after = std::upper_bound(places.begin(), places.end(), p, BeforeInOrder);
    const auto same = [&](const Place& q) { return q.monitor == p.monitor && q.where == p.where; };
    return (after != places.begin() && same(*std::prev(after)) && std::prev(after)->to >= p.from) ||
           (after != places.end() && same(*after) && after->from <= p.to);
}

// What the map of a layout leaves: where the system stops the cursor
// between monitors, and of those where no rule reaches it (an overflow of
// the rules counted with them).
struct Left {
    std::vector<Place> stuck;
    std::vector<Place> unreached;
};

Left LeftOn(const std::vector<MonitorMap>& map) {
    using enum Outcome::Kind;
    return {PlacesOf(map, {Carried, Stops, Error}), PlacesOf(map, {Stops, Error})};
}

// Whether `now` leaves the cursor stuck, and out of every rule's reach,
// nowhere that `was` did not, and in fewer places.
bool Better(const Left& now, const Left& was) {
    const auto fewer = [](const std::vector<Place>& places, const std::vector<Place>& before) {
        return Size(places) < Size(before) &&
               std::all_of(places.begin(), places.end(), [&](const Place& p) { return Within(p, before); });
    };
    return fewer(now.stuck, was.stuck) && fewer(now.unreached, was.unreached);
}

// A layout's maps without "corners" and with it, as what they leave.
struct Leaves {
    Left without;
    Left with;
};

bool Overlap(const MonitorRect& a, const MonitorRect& b) {
    return HoldsAPixel(a) && HoldsAPixel(b) && a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
           b.Top < a.Bottom;
}

// Whether the cursor passes between two monitors: they share pixels, or
// meet along a side for one pixel at least; or, `withCorners`, meet at a
// corner alone, where Murvatel carries it.
bool Linked(const MonitorRect& a, const MonitorRect& b, bool withCorners) {
    if (!HoldsAPixel(a) || !HoldsAPixel(b)) return false;
    const bool columnsMeet = a.Right == b.Left || b.Right == a.Left;
    const bool rowsMeet = a.Bottom == b.Top || b.Bottom == a.Top;
    const std::int64_t sharedRows = std::int64_t{std::min(a.Bottom, b.Bottom)} - std::max(a.Top, b.Top);
    const std::int64_t sharedColumns = std::int64_t{std::min(a.Right, b.Right)} - std::max(a.Left, b.Left);
    return Overlap(a, b) || (columnsMeet && sharedRows > 0) || (rowsMeet && sharedColumns > 0) ||
           (withCorners && columnsMeet && rowsMeet);
}

// For each monitor, the lowest index among the monitors that the cursor
// reaches from it, directly or over others.
std::vector<std::size_t> Reach(const std::vector<MonitorRect>& monitors, bool withCorners) {
    std::vector<std::size_t> group(monitors.size());
    for (std::size_t i = 0; i < group.size(); ++i) group[i] = i;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            for (std::size_t j = i + 1; j < monitors.size(); ++j) {
                if (group[i] != group[j] && Linked(monitors[i], monitors[j], withCorners)) {
                    group[i] = group[j] = std::min(group[i], group[j]);
                    changed = true;
                }
            }
        }
    }
    return group;
}

// Whether the cursor still reaches, in `after`, every monitor from every
// other that it reaches in `before`.
bool KeepsReach(const std::vector<MonitorRect>& before, const std::vector<MonitorRect>& after, bool withCorners) {
    const std::vector<std::size_t> was = Reach(before, withCorners);
    const std::vector<std::size_t> is = Reach(after, withCorners);
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (std::size_t j = i + 1; j < before.size(); ++j) {
            if (was[i] == was[j] && is[i] != is[j]) return false;
        }
    }
    return true;
}

// The layout moved so, its map as run, and what it leaves without "corners".
struct Moved {
    std::vector<MonitorMap> mapAsRun;
    std::vector<Place> unreached;
};

// The layout with the monitors marked in `moving` shifted by `shift` rows
// (`rows`) or columns, when that helps, judged on the moved layout's maps
// with "corners" and without: no monitors share pixels that did not before
// (a mirrored screen moves with the one it mirrors), the cursor reaches
// every monitor it reached before, by its sides and also by its corners,
// and both where it stops between monitors and where no rule reaches it
// are fewer places, none new.
std::optional<Moved> Helps(const std::vector<MonitorRect>& monitors, const Leaves& before,
                           const std::vector<bool>& moving, std::int64_t shift, bool rows, bool cornersOnly) {
    std::vector<MonitorRect> after = monitors;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!moving[i]) continue;
        std::int32_t& from = rows ? after[i].Top : after[i].Left;
        std::int32_t& to = rows ? after[i].Bottom : after[i].Right;
        if (!InRange(from + shift) || !InRange(to + shift)) return std::nullopt;
        from = static_cast<std::int32_t>(from + shift);
        to = static_cast<std::int32_t>(to + shift);
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (std::size_t j = i + 1; j < after.size(); ++j) {
            if (Overlap(after[i], after[j]) && (!Overlap(monitors[i], monitors[j]) || moving[i] != moving[j])) {
                return std::nullopt;
            }
        }
    }
    if (!KeepsReach(monitors, after, false) || !KeepsReach(monitors, after, true)) return std::nullopt;
    std::vector<MonitorMap> without = MapLayout(after, false);
    Left leftWithout = LeftOn(without);
    if (!Better(leftWithout, before.without)) return std::nullopt;
    std::vector<MonitorMap> with = MapLayout(after, true);
    if (!Better(LeftOn(with), before.with)) return std::nullopt;
    return Moved{cornersOnly ? std::move(with) : std::move(without), std::move(leftWithout.unreached)};
}

// What helps between two monitors: the sentences, and, where a move is
// advised, what the layout moved so leaves.
struct Advice {
    std::vector<std::string> sentences;
    bool noArrangement = false;  // no arrangement lines them up
    std::vector<Place> unreached;  // what the layout moved as advised leaves, without "corners"
};

// What helps between monitor `fixed` and monitor `moved`, whose sides meet
// on a line with `stretches` of places beside it that no rule reaches.
// When their extents along the line overlap by all of the shorter one, no
// arrangement lines their whole edges up. Otherwise a shift that makes
// them overlap by all of it: the least, else the one that lines up their
// other ends; moving `moved`, else `fixed` the other way, else either of
// them with one monitor that it meets. The first that helps is advised,
// with what the layout moved so leaves, mapped as run; where none helps,
// no single arrangement lines the two up. The side tells only which way
// the line runs.
Advice PairAdvice(const std::vector<MonitorRect>& monitors, const Leaves& before, std::size_t fixed,
                  std::size_t moved, Side side, int stretches, bool cornersOnly) {
    const auto [a1, a2] = Extent(monitors[fixed], side);
    const auto [b1, b2] = Extent(monitors[moved], side);
    const std::int64_t overlap = std::min(a2, b2) - std::max(a1, b1);
    const std::int64_t shorter = std::min(a2 - a1, b2 - b1);
    const bool rows = !Horizontal(side);
    const std::string fixedName = "monitor " + Numbered(fixed);
    const std::string movedName = "monitor " + Numbered(moved);
    if (overlap >= shorter) {
        const std::int64_t difference = (a2 - a1) - (b2 - b1);
        const bool movedSmaller = difference > 0;
        return {{(movedSmaller ? "Monitor " + Numbered(moved) : "Monitor " + Numbered(fixed)) + " is " + Counted(difference < 0 ? -difference : difference, "pixel") +
                     (rows ? " shorter than " : " narrower than ") + (movedSmaller ? fixedName : movedName) +
                     ": no arrangement lines the whole edge up."},
                true,
                {}};
    }
    // Every shift of `moved` between these two makes the shorter extent lie
    // within the longer one; the least is the one nearest to none.
    const std::int64_t toStart = a1 - b1;
    const std::int64_t toEnd = a2 - b2;
    const std::int64_t least = std::clamp<std::int64_t>(0, std::min(toStart, toEnd), std::max(toStart, toEnd));
    const std::string start = rows ? "top" : "left";
    const std::string end = rows ? "bottom" : "right";

    // The moves tried, in order: the monitors moved together, the one of
    // the pair among them, and the shift of `moved` that lines the two up
    // (`fixed` moves the opposite way).
    struct Candidate {
        std::vector<std::size_t> together;
        std::size_t mover;
        std::int64_t shift;
    };
    std::vector<std::int64_t> shifts = {least};
    if (toStart != toEnd) shifts.push_back(least == toStart ? toEnd : toStart);
    std::vector<Candidate> candidates;
    for (const std::int64_t shift : shifts) {
        candidates.push_back({{moved}, moved, shift});
        candidates.push_back({{fixed}, fixed, shift});
        for (const std::size_t mover : {moved, fixed}) {
            for (std::size_t other = 0; other < monitors.size(); ++other) {
                if (other != fixed && other != moved && Linked(monitors[mover], monitors[other], true)) {
                    candidates.push_back({{mover, other}, mover, shift});
                }
            }
        }
    }
    std::vector<std::pair<std::vector<bool>, std::int64_t>> tried;
    for (const Candidate& c : candidates) {
        // A mirrored screen, and any monitor sharing pixels with one that
        // moves, moves with it.
        std::vector<bool> moving(monitors.size(), false);
        for (const std::size_t i : c.together) moving[i] = true;
        for (bool grown = true; grown;) {
            grown = false;
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                for (std::size_t j = 0; j < monitors.size(); ++j) {
                    if (moving[i] && !moving[j] && Overlap(monitors[i], monitors[j])) moving[j] = grown = true;
                }
            }
        }
        if (moving[fixed] && moving[moved]) continue;
        const std::int64_t by = c.mover == moved ? c.shift : -c.shift;
        if (std::find(tried.begin(), tried.end(), std::pair{moving, by}) != tried.end()) continue;
        tried.emplace_back(moving, by);
        const std::optional<Moved> helps = Helps(monitors, before, moving, by, rows, cornersOnly);
        if (!helps) continue;

        std::vector<int> numbers;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            if (moving[i]) numbers.push_back(static_cast<int>(i + 1));
        }
        const std::string whose = numbers.size() == 1 ? "its" : "monitor " + Numbered(c.mover) + "'s";
        const std::string lined = c.shift == toStart && c.shift == toEnd ? start + " and " + end + " line"
                                  : c.shift == toStart                    ? start + " lines"
                                                                          : end + " lines";
        const std::string way = rows ? (by < 0 ? "up" : "down") : (by < 0 ? "left" : "right");
        return {{"In the display settings, move " + MonitorNames(numbers) + ' ' + way + " by " +
                     Counted(by < 0 ? -by : by, "pixel") + ", so that " + whose + ' ' + lined + " up with monitor " +
                     Numbered(c.mover == moved ? fixed : moved) + "'s.",
                 "Moved so, " + Remaining(Count(helps->mapAsRun))},
                false,
                helps->unreached};
    }
    return {{"No single arrangement lines monitors " + Numbered(fixed) + " and " + Numbered(moved) +
                 " up without overlapping monitors, cutting one off or making the cursor stick elsewhere: " +
                 (stretches == 1 ? "the stretch beside them stays." : "the stretches beside them stay.")},
            true,
            {}};
}

// "rows 1 to 98 of the right edge", "the top-right corner".
std::string ErrorPlace(const EdgeRun& run) {
    const std::string unit = Horizontal(run.side) ? "column" : "row";
    return (run.From == run.To ? unit + ' ' + std::to_string(run.From)
                               : unit + "s " + std::to_string(run.From) + " to " + std::to_string(run.To)) +
           " of the " + SideName(run.side) + " edge";
}

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> Verdict(const std::vector<MonitorMap>& map, const std::vector<MonitorMap>& otherWay,
                                 bool cornersOnly) {
    const Tally tally = Count(map);
    std::vector<std::string> sentences;
    if (tally.corners + tally.edge == 0) {
        sentences.push_back("The cursor does not stick between these monitors: Murvatel is not needed here.");
    } else if (tally.cornersCarried == tally.corners && tally.edgeCarried == tally.edge) {
        sentences.push_back("Murvatel carries the cursor across everywhere it would stick between these monitors: " +
                            Places(tally.corners, tally.edge) + '.');
    } else {
        sentences.push_back("Murvatel carries the cursor " + CarriedOf(tally) + " where it would stick between monitors.");
    }

    const Tally other = Count(otherWay);
    const std::int64_t carried = tally.cornersCarried + tally.edgeCarried;
    const std::int64_t otherCarried = other.cornersCarried + other.edgeCarried;
    if (carried != otherCarried) {
        const bool betterWithCorners = cornersOnly == (carried > otherCarried);
        sentences.push_back(std::string(cornersOnly ? "Without" : "With") + " \"corners\", Murvatel would carry the cursor " +
                            CarriedOf(other) + ": run it " + (betterWithCorners ? "with" : "without") + " \"corners\".");
    }

    // What no rule reaches, with "corners" or without: the stops of the map
    // without it. Beside a monitor that touches the side, by where they lie
    // along it; the others face monitors across a gap.
    const std::vector<MonitorMap>& everyRule = cornersOnly ? otherWay : map;
    std::vector<MonitorRect> monitors;
    for (const MonitorMap& monitor : everyRule) monitors.push_back(monitor.rect);
    std::map<Stretch, std::vector<Place>> stretches;
    std::map<StuckKey, Stuck> acrossAGap;
    std::map<StuckKey, Stuck> diagonally;
    // Files a stuck place that lies `along` the side; false when no monitor touches that side.
    const auto beside = [&](std::size_t i, Side side, std::int64_t along, const Place& place) {
        const std::vector<std::size_t> touching = Touching(monitors, i, side);
        if (touching.empty()) return false;
        stretches[Locate(monitors, i, side, touching, along)].push_back(place);
        return true;
    };
    for (std::size_t i = 0; i < everyRule.size(); ++i) {
        for (const EdgeRun& run : everyRule[i].runs) {
            if (run.outcome.kind != Outcome::Kind::Stops) continue;
            for (std::int64_t along = run.From; along <= run.To;) {
                // Within a run, the monitors that a place lies among change
                // only where a touching monitor's extent starts or ends.
                std::int64_t end = run.To;
                for (const std::size_t t : Touching(monitors, i, run.side)) {
                    for (const std::int64_t at : {Extent(monitors[t], run.side).first, Extent(monitors[t], run.side).second}) {
                        if (at > along && at <= end) end = at - 1;
                    }
                }
                const std::int64_t origin = Extent(monitors[i], run.side).first;
                if (!beside(i, run.side, along, {i, static_cast<int>(run.side), along - origin, end - origin})) {
                    acrossAGap[{everyRule[i].number, Facing(monitors, i, run.side)}].pixels += end - along + 1;
                }
                along = end + 1;
            }
        }
        for (std::size_t c = 0; c < everyRule[i].corners.size(); ++c) {
            if (everyRule[i].corners[c].kind != Outcome::Kind::Stops) continue;
            const auto corner = static_cast<Corner>(c);
            const ScreenPoint pixel = CornerPixel(monitors[i], corner);
            const Direction out = Outward(corner);
            const Side column = out.dx < 0 ? Side::Left : Side::Right;
            const Side row = out.dy < 0 ? Side::Top : Side::Bottom;
            const Place place{i, 4 + static_cast<int>(c), 0, 0};
            if (beside(i, column, pixel.Y, place) || beside(i, row, pixel.X, place)) continue;
            // A monitor that meets the corner diagonally, too small for the
            // probes beyond it, lies across no gap.
            const std::vector<int> facing = Facing(monitors, i, corner);
            const bool meets = std::any_of(facing.begin(), facing.end(), [&](int number) {
                const MonitorRect& neighbour = monitors[static_cast<std::size_t>(number - 1)];
                return Touches(neighbour, monitors[i], column) && Touches(neighbour, monitors[i], row);
            });
            ++(meets ? diagonally : acrossAGap)[{everyRule[i].number, facing}].corners;
        }
    }

    // The stretches beside each pair of monitors, then what helps there;
    // a stretch between two monitors is told with the first pair, and its
    // places count for both. A pair whose places a move advised before
    // already clears gets no advice of its own.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> told;
    std::map<std::pair<std::size_t, std::size_t>, Side> line;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<Place>> near;
    std::map<std::pair<std::size_t, std::size_t>, int> stretchesNear;
    for (const auto& [stretch, places] : stretches) {
        for (const std::size_t neighbour : {stretch.first, stretch.second}) {
            const std::pair pair{std::min(stretch.monitor, neighbour), std::max(stretch.monitor, neighbour)};
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
            line.emplace(pair, stretch.side);
            near[pair].insert(near[pair].end(), places.begin(), places.end());
            ++stretchesNear[pair];
            if (stretch.first == stretch.second) break;
        }
        told[{std::min(stretch.monitor, stretch.first), std::max(stretch.monitor, stretch.first)}].push_back(
            StretchSentence(stretch, Size(places)));
    }
    const Leaves before{LeftOn(everyRule), LeftOn(cornersOnly ? map : otherWay)};
    std::vector<std::vector<Place>> advised;  // what each move advised leaves that no rule reaches
    bool noArrangement = false;
    for (const auto& pair : pairs) {
        sentences.insert(sentences.end(), told[pair].begin(), told[pair].end());
        const std::vector<Place>& places = near[pair];
        const auto clears = [&](const std::vector<Place>& left) {
            return std::none_of(places.begin(), places.end(), [&](const Place& p) { return Meets(p, left); });
        };
        if (std::any_of(advised.begin(), advised.end(), clears)) continue;
        const Advice advice =
            PairAdvice(monitors, before, pair.first, pair.second, line.at(pair), stretchesNear[pair], cornersOnly);
        sentences.insert(sentences.end(), advice.sentences.begin(), advice.sentences.end());
        if (!advice.noArrangement) advised.push_back(advice.unreached);
        noArrangement = noArrangement || advice.noArrangement;
    }
    if (noArrangement) {
        sentences.push_back("A tool that maps monitors by their physical size can help there.");
        sentences.push_back("On Windows 11, see what Microsoft's documentation says of \"Ease cursor movement between "
                            "displays\".");
    }
    if (const auto [clauses, places] = FacingClauses(diagonally); places > 0) {
        sentences.push_back(clauses + " diagonally, too small for the crossing rules, which look two pixels beyond "
                            "the corner: no crossing rule reaches " + (places == 1 ? "it." : "them."));
    }
    if (const auto [clauses, places] = FacingClauses(acrossAGap); places > 0) {
        sentences.push_back(clauses + " across a gap: no crossing rule reaches across more than one pixel; "
                            "closing the gap in the display settings is what helps there.");
    }

    // Where the rules overflow, in the map as run.
    for (const MonitorMap& monitor : map) {
        std::vector<std::string> places;
        for (const EdgeRun& run : monitor.runs) {
            if (run.outcome.kind == Outcome::Kind::Error) places.push_back(ErrorPlace(run));
        }
        std::vector<std::string> corners;
        for (std::size_t c = 0; c < monitor.corners.size(); ++c) {
            if (monitor.corners[c].kind == Outcome::Kind::Error) corners.push_back(CornerName(static_cast<Corner>(c)));
        }
        if (!corners.empty()) places.push_back("the " + Listed(corners) + (corners.size() == 1 ? " corner" : " corners"));
        if (places.empty()) continue;
        sentences.push_back("On monitor " + std::to_string(monitor.number) + ", the rules overflow the range of "
                            "coordinates at " + Listed(places) + ": murvatel.exe would show its \"Integer overflow\" "
                            "message box there.");
    }
    return sentences;
}

const char* RuleName(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Windows: return "Windows";
        case DesktopKind::Kwin: return "KWin";
        case DesktopKind::Wlroots: return "wlroots";
    }
    return "";
}


std::vector<std::string> CompositorVerdict(const std::vector<MonitorMap>& map, const DesktopRule& rule,
                                           const std::vector<MonitorMap>& barriersOff) {
    const bool kwin = rule.kind == DesktopKind::Kwin;
    std::vector<std::string> sentences;
    if (kwin) {
        sentences.push_back("Judged by KWin's rule (KDE Plasma on Wayland), with the edge barrier at " +
                            Counted(rule.edgeBarrier, "pixel") + " and the corner barrier " +
                            (rule.cornerBarrier ? "on" : "off") +
                            ": Murvatel does not run there, and KWin alone decides where the pointer goes.");
    } else {
        sentences.push_back("Judged by the wlroots rule (sway, Hyprland): a motion that would leave every monitor "
                            "ends at the closest point of the closest one, with no barrier; Murvatel does not run "
                            "there.");
    }
    const CompositorTally tally = CountCompositor(map);
    if (!Any(tally.stuck) && !Any(tally.held)) {
        sentences.push_back("The pointer crosses at once wherever it is pushed from one of these monitors toward "
                            "another.");
        return sentences;
    }
    if (Any(tally.stuck)) {
        sentences.push_back("The pointer sticks for ever between monitors at " +
                            Places(tally.stuck.corners, tally.stuck.pixels) + '.');
    }
    if (Any(tally.held)) {
        sentences.push_back(std::string(Any(tally.stuck) ? "It" : "The pointer") +
                            " crosses only after a barrier's push at " + Places(tally.held.corners, tally.held.pixels) +
                            '.');
    }
    const Stuck still = CountCompositor(barriersOff).stuck;
    const bool barriers = rule.edgeBarrier > 0 || rule.cornerBarrier;
    if (kwin && barriers && (Any(tally.held) || still.corners + still.pixels < tally.stuck.corners + tally.stuck.pixels)) {
        std::vector<std::string> settings;
        if (rule.cornerBarrier) settings.push_back("turning \"Corner barrier\" off");
        if (rule.edgeBarrier > 0) settings.push_back("setting \"Edge barrier\" to 0");
        sentences.push_back("In System Settings, on the Screen Edges page (under Mouse & Touchpad in Plasma 6), " +
                            Listed(settings) + " lets the pointer across at once there" +
                            (Any(still) ? "; it would still stick at " + Places(still.corners, still.pixels) + '.'
                                        : ", and then it sticks nowhere between these monitors."));
    }
    if (Any(still)) {
        sentences.push_back(std::string("Where it sticks") + (kwin ? " even with both barriers off" : "") +
                            ", only the arrangement helps: in the display settings, line the monitors up so that "
                            "their edges meet there; a push crosses wherever they meet, and beside a shorter "
                            "neighbour only a step that overshoots the rows or columns between reaches it.");
    }
    return sentences;
}

}  // namespace murvatel::sim
