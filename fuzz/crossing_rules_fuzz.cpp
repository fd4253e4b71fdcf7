// Runs the crossing rules over arbitrary layouts of up to six monitors, with
// coordinates over the whole signed 32-bit range, and cursor and last
// positions drawn toward the edges and corners where the rules act. Every
// call either raises EIntOverflow, and then only with values near the limits
// of the range, or keeps its promises: at most one rectangle query and four
// probes, and a hit is the last of its probes, on a monitor other than the
// cursor's.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/checked.h"
#include "desktop/simulated_desktop.h"
#include "unstick/crossing_rules.h"

namespace {

using namespace murvatel;
using Op = SimulatedDesktop::Op;
using Limits = std::numeric_limits<std::int32_t>;

constexpr std::size_t MaxMonitors = 6;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "crossing rules: %s\n", what);
    std::abort();
}

std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// A span [low, high) of a new monitor along one axis: any values, or one end a
// few pixels from an end of an earlier monitor's span, so that monitors come
// to touch, overlap and miss each other by a pixel or two on every side.
using Span = std::array<std::int32_t, 2>;

void DrawSpan(FuzzedDataProvider& input, std::optional<Span> earlier, std::int32_t& low, std::int32_t& high) {
    if (!earlier || input.ConsumeBool()) {
        low = input.ConsumeIntegral<std::int32_t>();
        high = input.ConsumeIntegral<std::int32_t>();
        if (low > high) std::swap(low, high);
        return;
    }
    const std::int64_t anchor = std::int64_t{(*earlier)[input.ConsumeBool()]} + input.ConsumeIntegralInRange(-4, 4);
    const std::int64_t length =
        input.ConsumeIntegralInRange<std::int64_t>(1, input.ConsumeBool() ? 5000 : std::int64_t{1} << 32);
    const bool anchorIsLow = input.ConsumeBool();
    low = Saturated(anchorIsLow ? anchor : anchor - length);
    high = Saturated(anchorIsLow ? anchor + length : anchor);
}

// A cursor coordinate on the span [low, high): its first or last pixel, or any.
std::int32_t OnSpan(FuzzedDataProvider& input, std::int32_t low, std::int32_t high) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: return low;
        case 1: return high - 1;
        default: return input.ConsumeIntegralInRange(low, high - 1);
    }
}

bool NearLimit(std::int32_t v) { return v <= Limits::min() + 3 || v >= Limits::max() - 3; }

// The only inputs whose arithmetic can leave the 32-bit range: an edge of the
// cursor's monitor within 3 of a limit, a cursor coordinate whose double does
// not fit, or a motion since the last tick that does not fit.
bool MayOverflow(const MonitorRect& rect, ScreenPoint cursor, ScreenPoint last) {
    constexpr std::int32_t half = 1 << 30;
    const auto unfitting = [](std::int64_t v) { return v < Limits::min() || v > Limits::max(); };
    return NearLimit(rect.Left) || NearLimit(rect.Top) || NearLimit(rect.Right) || NearLimit(rect.Bottom) ||
           cursor.X >= half || cursor.X < -half || cursor.Y >= half || cursor.Y < -half ||
           unfitting(std::int64_t{cursor.X} - last.X) || unfitting(std::int64_t{cursor.Y} - last.Y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    SimulatedDesktop desktop;
    std::vector<MonitorRect> rects;
    const auto count = input.ConsumeIntegralInRange<std::size_t>(1, MaxMonitors);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<Span> across, down;
        if (i > 0) {
            const MonitorRect& earlier = rects[input.ConsumeIntegralInRange<std::size_t>(0, i - 1)];
            across = Span{earlier.Left, earlier.Right};
            down = Span{earlier.Top, earlier.Bottom};
        }
        MonitorRect rect;
        DrawSpan(input, across, rect.Left, rect.Right);
        DrawSpan(input, down, rect.Top, rect.Bottom);
        rects.push_back(rect);
        desktop.AddMonitor(rect);
    }

    // The cursor on a monitor, the last position a small step from it or anywhere.
    const MonitorRect& onRect = rects[input.ConsumeIntegralInRange<std::size_t>(0, count - 1)];
    if (onRect.Left >= onRect.Right || onRect.Top >= onRect.Bottom) return 0;
    const ScreenPoint cursor{OnSpan(input, onRect.Left, onRect.Right), OnSpan(input, onRect.Top, onRect.Bottom)};
    ScreenPoint last;
    if (input.ConsumeBool()) {
        last = {Saturated(std::int64_t{cursor.X} + input.ConsumeIntegralInRange(-40, 40)),
                Saturated(std::int64_t{cursor.Y} + input.ConsumeIntegralInRange(-40, 40))};
    } else {
        last = {input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>()};
    }
    if (last == cursor) return 0;
    const bool cornersOnly = input.ConsumeBool();
    const MonitorHandle current = desktop.MonitorFromPoint(cursor);
    const MonitorRect& currentRect = rects[static_cast<std::size_t>(current) - 1];
    desktop.failNextGetMonitorInfoW = input.ConsumeIntegralInRange(0, 7) == 7;

    desktop.calls.clear();
    ScreenPoint CursorPoint = cursor;
    JumpSearch result;
    try {
        result = FindJumpTarget(desktop, cornersOnly, last, current, CursorPoint);
    } catch (const EIntOverflow&) {
        Require(MayOverflow(currentRect, cursor, last), "EIntOverflow far from the limits of the range");
        Require(CursorPoint == cursor, "CursorPoint changed by a call that raised");
        return 0;
    }

    const auto queries = std::count_if(desktop.calls.begin(), desktop.calls.end(),
                                       [](const auto& call) { return call.op == Op::GetMonitorInfoW; });
    const auto probes = std::count_if(desktop.calls.begin(), desktop.calls.end(),
                                      [](const auto& call) { return call.op == Op::MonitorFromPoint; });
    Require(queries <= 1, "more than one rectangle query");
    Require(probes <= 4, "more than four probes");
    Require(queries + probes == static_cast<long>(desktop.calls.size()), "a desktop call other than a look-up");
    const bool queryFailed = queries == 1 && std::any_of(desktop.calls.begin(), desktop.calls.end(),
                                                         [](const auto& call) { return call.failed; });
    Require((result == JumpSearch::NoMonitorInfo) == queryFailed, "NoMonitorInfo iff the rectangle query failed");

    // A probe that hits ends the search: every call before the last one missed.
    for (auto call = desktop.calls.begin(); call + 1 < desktop.calls.end(); ++call) {
        if (call->op != Op::MonitorFromPoint) continue;
        Require(call->monitor == MonitorHandle::None || call->monitor == current, "the search went on after a hit");
    }
    if (result != JumpSearch::Hit) {
        Require(CursorPoint == cursor, "CursorPoint changed without a hit");
        return 0;
    }
    const auto& lastCall = desktop.calls.back();
    Require(lastCall.op == Op::MonitorFromPoint && lastCall.point == CursorPoint, "the target is not the last probe");
    const auto holder =
        std::find_if(rects.begin(), rects.end(), [&](const MonitorRect& r) { return Holds(r, CursorPoint); });
    Require(holder != rects.end() && static_cast<MonitorHandle>(holder - rects.begin() + 1) != current,
            "the target lies on no monitor or on the cursor's own");
    return 0;
}
