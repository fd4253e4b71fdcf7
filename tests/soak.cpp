// A randomized soak of the cursor watch and the crossing rules on the
// simulated desktop: millions of ticks over random layouts of monitors that
// touch, overlap or miss each other by a pixel, now and then changed between
// ticks or placed at the limits of the 32-bit range, with monitors unplugged
// between the cursor look-up and the rectangle query, failing GetCursorPos
// and GetMonitorInfoW, a clock that jumps back and forth and may move on
// between two readings of one tick, and cursor paths
// that rest, creep, rush, get stopped by the edges and sit on edges and
// corners. Every tick is checked from the desktop's call log against what the
// watch promises: the outcome of each path, LastJump changing only on an
// allowed move, no allocation, and probes that lie where the rules may look.
//
// Usage: murvatel_soak [TICKS [SEED]]   (10,000,000 ticks and seed 1 by default)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "desktop/checked.h"
#include "desktop/extended.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "tests/allocation_counter.h"
#include "unstick/crossing_rules.h"
#include "unstick/cursor_watch.h"

namespace murvatel {
namespace {

using Op = SimulatedDesktop::Op;
using Call = SimulatedDesktop::Call;
using Limits = std::numeric_limits<std::int32_t>;

class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }
    // True with probability 1 in n.
    bool OneIn(std::int64_t n) { return Between(1, n) == 1; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// One to six monitors, each beside, above, below or diagonal to an earlier
// one, aligned or shifted by a few pixels or by much; sizes down to a single
// pixel. Now and then the whole layout is moved against a limit of the range.
std::vector<MonitorRect> RandomLayout(Random& random) {
    const auto length = [&] { return random.OneIn(20) ? random.Between(1, 4) : random.Between(600, 4000); };
    std::vector<MonitorRect> layout{{0, 0, 1920, 1080}};
    const std::int64_t count = random.Between(1, 6);
    while (static_cast<std::int64_t>(layout.size()) < count) {
        const MonitorRect& next = random.Pick(layout);
        const std::int64_t width = length(), height = length();
        const auto shift = [&](std::int64_t span) {
            return random.OneIn(2) ? random.Between(-3, 3) : random.Between(-span, span);
        };
        // -1, 0 or +1 on each axis: the side (or corner) of `next` to sit on.
        const std::int64_t sideX = random.Between(-1, 1);
        const std::int64_t sideY = sideX == 0 ? (random.OneIn(2) ? -1 : 1) : random.Between(-1, 1);
        const std::int64_t left = sideX < 0 ? next.Left - width : sideX > 0 ? next.Right : next.Left;
        const std::int64_t top = sideY < 0 ? next.Top - height : sideY > 0 ? next.Bottom : next.Top;
        const std::int64_t x = left + shift(width), y = top + shift(height);
        layout.push_back({Saturated(x), Saturated(y), Saturated(x + width), Saturated(y + height)});
    }
    if (random.OneIn(50)) {
        // Against the right or left limit, within a few pixels, with some edges saturated.
        const std::int64_t offset = random.OneIn(2) ? std::int64_t{Limits::max()} - 4000 + random.Between(-3, 3)
                                                    : std::int64_t{Limits::min()} + 4000 + random.Between(-3, 3);
        for (MonitorRect& rect : layout) {
            if (random.OneIn(2)) {
                rect = {Saturated(rect.Left + offset), rect.Top, Saturated(rect.Right + offset), rect.Bottom};
            } else {
                rect = {rect.Left, Saturated(rect.Top + offset), rect.Right, Saturated(rect.Bottom + offset)};
            }
        }
    }
    return layout;
}

Settings RandomSettings(Random& random) {
    std::u16string commandLine = u"C:\\Apps\\murvatel.exe";
    if (random.OneIn(3)) commandLine += u" corners";
    if (random.OneIn(2)) {
        commandLine += u" lag";
        if (!random.OneIn(4)) {
            for (const char c : std::to_string(random.Between(1, 2000))) commandLine += static_cast<char16_t>(c);
        }
    }
    return ReadOptions(commandLine);
}

// A coordinate on [low, high): often one of the outermost three at either end.
std::int32_t NearAnEnd(Random& random, std::int32_t low, std::int32_t high) {
    const std::int64_t span = std::int64_t{high} - low;
    switch (random.Between(0, 2)) {
        case 0: return Saturated(low + std::min<std::int64_t>(random.Between(0, 2), span - 1));
        case 1: return Saturated(high - 1 - std::min<std::int64_t>(random.Between(0, 1), span - 1));
        default: return Saturated(low + random.Between(0, span - 1));
    }
}

// Where the user puts the cursor before the next tick. The hand keeps its
// heading for a while; a move that would leave every monitor is stopped at
// the edge of the one it started on, as the system stops it, which is how the
// cursor comes to be stuck against an edge or in a corner.
ScreenPoint NextCursor(Random& random, ScreenPoint cursor, ScreenPoint& heading,
                       const std::vector<MonitorRect>& layout) {
    if (random.OneIn(20)) {
        const std::int64_t speed = random.OneIn(3) ? 300 : 29;
        heading = {Saturated(random.Between(-speed, speed)), Saturated(random.Between(-speed, speed))};
    }
    const auto on = std::find_if(layout.begin(), layout.end(), [&](const MonitorRect& r) { return Holds(r, cursor); });
    const std::int64_t choice = random.Between(0, 99);
    if (choice < 25) return cursor;
    if (choice < 40 || on == layout.end()) {
        const MonitorRect& rect = random.Pick(layout);
        if (rect.Left >= rect.Right || rect.Top >= rect.Bottom) return cursor;
        return {NearAnEnd(random, rect.Left, rect.Right), NearAnEnd(random, rect.Top, rect.Bottom)};
    }
    if (choice < 42) return {Saturated(random.Between(-5000, 9000)), Saturated(random.Between(-5000, 9000))};
    const ScreenPoint moved{Saturated(std::int64_t{cursor.X} + heading.X + random.Between(-2, 2)),
                            Saturated(std::int64_t{cursor.Y} + heading.Y + random.Between(-2, 2))};
    if (std::any_of(layout.begin(), layout.end(), [&](const MonitorRect& r) { return Holds(r, moved); })) return moved;
    return {std::clamp(moved.X, on->Left, on->Right - 1), std::clamp(moved.Y, on->Top, on->Bottom - 1)};
}

struct Tick {
    Settings settings;
    WatchState before;
    WatchState after;
    ScreenPoint cursorBefore;
    ScreenPoint cursorAfter;
    const std::vector<Call>& calls;
    bool raised;
    TickOutcome outcome;
};

// The first broken promise of a tick, or nullptr.
const char* Violation(const Tick& t) {
    const std::vector<Call>& calls = t.calls;
    const auto count = [&](Op op) {
        return std::count_if(calls.begin(), calls.end(), [op](const Call& c) { return c.op == op; });
    };
    const bool unchanged = t.after.LastPos == t.before.LastPos && t.after.LastJump == t.before.LastJump;
    const bool moved = count(Op::SetCursorPos) > 0;

    if (calls.empty() || calls[0].op != Op::GetCursorPos) return "a tick that does not start by reading the cursor";
    if (count(Op::GetCursorPos) != 1) return "the cursor read more than once";
    if (count(Op::GetMonitorInfoW) > 1) return "more than one rectangle query";
    if (count(Op::MonitorFromPoint) > 5) return "more than the cursor look-up and four probes";
    if (moved != (!t.raised && t.outcome == TickOutcome::Move)) {
        return "SetCursorPos without a move, or a move without it";
    }
    if (!moved && t.cursorAfter != t.cursorBefore) return "the cursor moved without SetCursorPos";
    if (!moved && t.after.LastJump != t.before.LastJump) return "LastJump changed without an allowed move";
    if (t.raised) return unchanged ? nullptr : "the watch changed in a tick that raised";

    const ScreenPoint read = calls[0].point;
    switch (t.outcome) {
        // Each of these ends the tick early and leaves the watch as it was.
        case TickOutcome::NoCursor:
            return calls.size() == 1 && calls[0].failed && unchanged ? nullptr : "NoCursor not a failed read alone";
        case TickOutcome::Rest:
            return calls.size() == 1 && read == t.before.LastPos && unchanged ? nullptr : "Rest not at LastPos alone";
        case TickOutcome::Off:
            return calls.size() == 2 && calls[1].monitor == MonitorHandle::None && unchanged
                       ? nullptr
                       : "Off with a monitor under the cursor";
        case TickOutcome::NoMonitorInfo:
            return calls.back().op == Op::GetMonitorInfoW && calls.back().failed && unchanged
                       ? nullptr
                       : "NoMonitorInfo without a failed rectangle query";
        default: break;
    }
    if (read == t.before.LastPos) return "the rules ran on a cursor at LastPos";
    if (calls.size() < 2 || calls[1].op != Op::MonitorFromPoint || calls[1].monitor == MonitorHandle::None) {
        return "the rules ran without the cursor's monitor";
    }
    const MonitorHandle current = calls[1].monitor;
    const auto query =
        std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.op == Op::GetMonitorInfoW; });
    const bool hasRect = query != calls.end() && !query->failed;
    const MonitorRect rect = hasRect ? query->rect : MonitorRect{};
    if (hasRect && !Holds(rect, read)) return "the cursor's monitor does not hold it";
    const std::int64_t dx = std::int64_t{read.X} - t.before.LastPos.X, dy = std::int64_t{read.Y} - t.before.LastPos.Y;
    const bool slow = -SpeedLimit < dx && dx < SpeedLimit && -SpeedLimit < dy && dy < SpeedLimit;
    const ScreenPoint projection{static_cast<std::int32_t>(read.X + dx), static_cast<std::int32_t>(read.Y + dy)};
    if (slow && !t.settings.CornersOnly && (calls.size() < 3 || calls[2].point != projection)) {
        return "a slow motion not projected first";
    }

    // Probes: the projection first, when the motion is slow; every other one
    // within two pixels of a cursor on the outermost row or column, beyond
    // its monitor, and beyond only one side only if the cursor did not move
    // away from that side.
    const Call* hit = nullptr;
    bool firstProbe = true;
    for (std::size_t i = 2; i < calls.size(); ++i) {
        const Call& probe = calls[i];
        if (probe.op != Op::MonitorFromPoint) continue;
        if (hit) return "a probe after a hit";
        if (probe.monitor != MonitorHandle::None && probe.monitor != current) hit = &probe;
        if (std::exchange(firstProbe, false) && slow && probe.point == projection) continue;
        if (!hasRect) return "a probe beyond the edge before the rectangle query";
        const std::int64_t px = probe.point.X, py = probe.point.Y;
        if (std::max(std::abs(px - read.X), std::abs(py - read.Y)) != EdgeMargin)
            return "a probe not two pixels from the cursor";
        if (Holds(rect, probe.point)) return "an edge probe on the cursor's own monitor";
        if (read.X != rect.Left && read.X != rect.Right - 1 && read.Y != rect.Top && read.Y != rect.Bottom - 1) {
            return "an edge probe from a cursor off the outermost rows and columns";
        }
        const std::int64_t x = read.X, y = read.Y;
        if (t.settings.CornersOnly &&
            !((y - rect.Top <= 2 || rect.Bottom - 1 - y <= 1) && (x - rect.Left <= 2 || rect.Right - 1 - x <= 1))) {
            return "a probe away from the corners with CornersOnly";
        }
        const bool beyondX = px < rect.Left || px >= rect.Right, beyondY = py < rect.Top || py >= rect.Bottom;
        if (beyondX != beyondY &&
            ((px >= rect.Right && read.X < t.before.LastPos.X) || (px < rect.Left && read.X > t.before.LastPos.X) ||
             (py >= rect.Bottom && read.Y < t.before.LastPos.Y) || (py < rect.Top && read.Y > t.before.LastPos.Y))) {
            return "a probe beyond a side the cursor moved away from";
        }
    }

    const auto clock = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.op == Op::Now; });
    // Over once the lag has passed, or when the clock reads earlier than the last jump.
    const auto coolDownOver = [&] {
        return Extended(t.before.LastJump) + t.settings.JumpLag < clock->time || clock->time < t.before.LastJump;
    };
    switch (t.outcome) {
        case TickOutcome::None:
            if (hit || count(Op::Now) > 0) return "None after a hit, or with the clock read";
            return t.after.LastPos == read && t.after.LastJump == t.before.LastJump ? nullptr : "None";
        case TickOutcome::Move:
            if (!hit || calls.back().op != Op::SetCursorPos || calls.back().point != hit->point)
                return "Move not to the hit";
            if (t.after.LastPos != hit->point) return "LastPos is not the target after a move";
            if (t.settings.JumpLag > 0) {
                if (count(Op::Now) != 2 || !coolDownOver()) {
                    return "a move inside the cool-down";
                }
                return t.after.LastJump == (clock + 1)->time ? nullptr : "LastJump is not the second reading";
            }
            return count(Op::Now) == 0 && t.after.LastJump == t.before.LastJump ? nullptr : "Move without a lag";
        case TickOutcome::Hold:
            if (!hit || t.after.LastPos != hit->point) return "LastPos is not the held target";
            return t.settings.JumpLag > 0 && count(Op::Now) == 1 && !coolDownOver()
                       ? nullptr
                       : "a hold after the cool-down ran out";
        default: return "an outcome that the rules cannot give";
    }
}

}  // namespace
}  // namespace murvatel

int main(int argc, char** argv) {
    using namespace murvatel;
    const long long ticks = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (ticks <= 0) {
        std::fprintf(stderr, "usage: murvatel_soak [TICKS [SEED]]\n");
        return 2;
    }

    Random random(seed);
    SimulatedDesktop desktop;
    std::vector<MonitorRect> layout;
    Settings settings;
    WatchState watch;
    long long counts[7] = {};
    long long raised = 0;
    const auto start = std::chrono::steady_clock::now();

    ScreenPoint heading;
    bool unplugged = false;
    const auto plugIn = [&] {
        desktop.ClearMonitors();
        for (const MonitorRect& rect : layout) desktop.AddMonitor(rect);
        unplugged = false;
    };

    for (long long n = 0; n < ticks; ++n) {
        // Between ticks: a new layout and settings, a monitor taken away for
        // good, or the monitor unplugged in an earlier tick plugged back in.
        if (n == 0 || random.OneIn(500)) {
            layout = RandomLayout(random);
            settings = RandomSettings(random);
            desktop.clockStepMs = random.Between(0, 2);
            plugIn();
        } else if (random.OneIn(1000) && layout.size() > 1) {
            layout.erase(layout.begin() + random.Between(0, static_cast<std::int64_t>(layout.size()) - 1));
            plugIn();
        } else if (unplugged && random.OneIn(5)) {
            plugIn();
        }
        desktop.cursor = NextCursor(random, desktop.cursor, heading, layout);
        desktop.failNextGetCursorPos = random.OneIn(100);
        desktop.failNextGetMonitorInfoW = random.OneIn(100);
        const bool unplug = !unplugged && random.OneIn(200);
        desktop.unplugNextFoundMonitor = unplug;
        desktop.clockMs += random.OneIn(1000) ? random.Between(-3'600'000, 3'600'000) : 50;

        const WatchState before = watch;
        const ScreenPoint cursorBefore = desktop.cursor;
        desktop.calls.clear();
        bool overflowed = false;
        TickOutcome outcome = TickOutcome::Rest;
        const long allocationsBefore = AllocationCount();
        try {
            outcome = CheckCursor(desktop, settings, watch);
        } catch (const EIntOverflow&) {
            overflowed = true;
        }
        // Raising the error builds its message on the heap; only ticks that
        // end normally are held to allocating nothing.
        const char* violation = !overflowed && AllocationCount() != allocationsBefore ? "a tick allocated memory" : nullptr;
        if (!violation) {
            violation =
                Violation({settings, before, watch, cursorBefore, desktop.cursor, desktop.calls, overflowed, outcome});
        }
        if (violation) {
            std::printf("tick %lld of seed %llu: %s\n", n, seed, violation);
            std::printf(
                "CornersOnly=%d JumpLag=%.17g LastPos %d %d LastJump %.17g -> outcome %s%s, LastPos %d %d LastJump "
                "%.17g\n",
                settings.CornersOnly, settings.JumpLag, before.LastPos.X, before.LastPos.Y, before.LastJump,
                OutcomeName(outcome), overflowed ? " (raised)" : "", watch.LastPos.X, watch.LastPos.Y, watch.LastJump);
            for (const MonitorRect& r : layout)
                std::printf("  monitor %d %d %d %d\n", r.Left, r.Top, r.Right, r.Bottom);
            for (const auto& call : desktop.calls) std::printf("  %s\n", Describe(call).c_str());
            return 1;
        }
        overflowed ? ++raised : ++counts[static_cast<int>(outcome)];
        unplugged = unplugged || (unplug && !desktop.unplugNextFoundMonitor);
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %lld ticks, seed %llu, %.1f s, no violation\n ", ticks, seed, seconds);
    for (int i = 0; i < 7; ++i) std::printf(" %s %lld", OutcomeName(static_cast<TickOutcome>(i)), counts[i]);
    std::printf(" overflow %lld\n", raised);
    return 0;
}
