#include "sim/map/compositor_push.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace murvatel::sim {
namespace {

struct Point {
    std::int64_t x;
    std::int64_t y;
    friend bool operator==(const Point&, const Point&) = default;
};

bool Holds(const MonitorRect& r, Point p) { return r.Left <= p.x && p.x < r.Right && r.Top <= p.y && p.y < r.Bottom; }

Point Clamp(Point p, const MonitorRect& r) {
    return {std::clamp<std::int64_t>(p.x, r.Left, std::int64_t{r.Right} - 1),
            std::clamp<std::int64_t>(p.y, r.Top, std::int64_t{r.Bottom} - 1)};
}

// The first monitor listed that holds the point.
std::optional<std::size_t> Holder(const std::vector<MonitorRect>& monitors, Point p) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (Holds(monitors[i], p)) return i;
    }
    return std::nullopt;
}

// The monitor nearest the point by squared distance to its closest pixel;
// on a tie the first listed, or with lastOnTie the last. In floating point,
// as the compositors reckon it, since across the whole coordinate range the
// square outgrows 64 bits.
std::size_t Nearest(const std::vector<MonitorRect>& monitors, Point p, bool lastOnTie) {
    std::size_t best = 0;
    double bestDistance = -1;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (monitors[i].Left >= monitors[i].Right || monitors[i].Top >= monitors[i].Bottom) continue;
        const Point c = Clamp(p, monitors[i]);
        const auto dx = static_cast<double>(c.x - p.x), dy = static_cast<double>(c.y - p.y);
        const double distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance || (lastOnTie && distance == bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool NearACorner(Point p, const MonitorRect& r) {
    for (const std::int64_t cx : {std::int64_t{r.Left}, std::int64_t{r.Right}}) {
        for (const std::int64_t cy : {std::int64_t{r.Top}, std::int64_t{r.Bottom}}) {
            if (std::abs(p.x - cx) + std::abs(p.y - cy) <= CornerReach) return true;
        }
    }
    return false;
}

Outcome Crossed(std::size_t monitor, int push) { return {Outcome::Kind::Crosses, static_cast<int>(monitor + 1), push}; }

// The pixel where a motion from `from` to `to` ends when it carries the
// cursor a little less than its whole length: short of `to` by a pixel
// along each axis that it moves down or right, as pixels are counted from
// their top-left corners.
Point AlmostAt(Point from, Point to) { return {to.x > from.x ? to.x - 1 : to.x, to.y > from.y ? to.y - 1 : to.y}; }

}  // namespace

Outcome CompositorPush(const std::vector<MonitorRect>& monitors, const DesktopRule& rule, std::size_t monitor,
                       ScreenPoint pixel, Direction out) {
    const Point step{std::int64_t{out.dx} * PushStep, std::int64_t{out.dy} * PushStep};
    Point at{pixel.X, pixel.Y};
    const MonitorRect& start = monitors[monitor];
    // KWin's overshoot held at the barrier, and the barrier that holds it.
    struct {
        double x = 0;
        double y = 0;
    } held;
    int lastBarrier = -1;
    // Each motion either leaves the cursor where it is, for ever, or moves
    // it to a pixel nearer its end; a bounded number of moves along edges
    // comes first.
    for (std::size_t moves = 0; moves <= 4 * monitors.size() + 4; ++moves) {
        const Point end{at.x + step.x, at.y + step.y};
        if (rule.kind == DesktopKind::Wlroots) {
            const Point to = Holder(monitors, end) ? end : Clamp(end, monitors[Nearest(monitors, end, true)]);
            const std::size_t on = *Holder(monitors, to);
            if (!Holds(start, to)) return Crossed(on, 0);
            if (to == at) return {Outcome::Kind::Stops};
            at = to;
            continue;
        }
        const std::size_t nearest = Nearest(monitors, end, false);
        const Point to = Clamp(end, monitors[nearest]);
        if (Holds(monitors[nearest], at)) {
            // No barrier within an output.
            held = {};
            if (to == at) return {Outcome::Kind::Stops};
            if (!Holds(start, to)) return Crossed(*Holder(monitors, to), 0);
            at = to;
            continue;
        }
        const MonitorRect& current = monitors[*Holder(monitors, at)];
        const Point back = Clamp(to, current);
        const int barrier = rule.cornerBarrier && NearACorner(back, current) ? CornerBarrierPush : rule.edgeBarrier;
        if (barrier != lastBarrier) held = {};
        lastBarrier = barrier;
        held.x += static_cast<double>(to.x - back.x);
        held.y += static_cast<double>(to.y - back.y);
        // Held further along the edge, the pointer moves there; held where
        // it is, the overshoot grows by the same each motion, so this motion
        // is the one that at last passes the barrier.
        if (std::hypot(held.x, held.y) <= barrier && back != at) {
            // Along an edge that another monitor overlaps, that is a crossing.
            if (!Holds(start, back)) return Crossed(*Holder(monitors, back), 0);
            at = back;
            continue;
        }
        held = {};
        const Point landing = barrier == 0 ? to : AlmostAt(back, to);
        const std::optional<std::size_t> on = Holder(monitors, landing);
        if (!on || landing == at) return {Outcome::Kind::Stops};
        if (!Holds(start, landing)) return Crossed(*on, barrier);
        at = landing;
    }
    return {Outcome::Kind::Stops};
}

}  // namespace murvatel::sim
