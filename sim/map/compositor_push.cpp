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
    // KWin's overshoot held at the barrier, whether that barrier is the
    // corner's, and the motions of the push so far.
    struct {
        double x = 0;
        double y = 0;
    } held;
    bool heldByCorner = false;
    int motions = 0;
    // Each motion either leaves the cursor where it is, for ever, or moves
    // it to a pixel nearer its end; a bounded number of moves along edges
    // comes first.
    for (std::size_t moves = 0; moves <= 4 * monitors.size() + 4; ++moves, ++motions) {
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
        const bool corner = rule.cornerBarrier && NearACorner(back, current);
        const int barrier = corner ? CornerBarrierPush : rule.edgeBarrier;
        if (heldByCorner != corner) held = {};
        heldByCorner = corner;
        // KWin adds up only the overshoot: how far the motion's end,
        // clamped into the output nearest it, lies from the pixel it is
        // clamped back to, not the whole motion.
        const Point overshoot{to.x - back.x, to.y - back.y};
        held.x += static_cast<double>(overshoot.x);
        held.y += static_cast<double>(overshoot.y);
        if (std::hypot(held.x, held.y) <= barrier) {
            if (back != at) {
                // Held further along the edge, the pointer moves there;
                // along an edge that another monitor overlaps, that is a
                // crossing.
                if (!Holds(start, back)) return Crossed(*Holder(monitors, back), 0);
                at = back;
                continue;
            }
            // Held where it is, the overshoot grows by the same each
            // motion, until a motion passes the barrier; with none, for ever.
            if (overshoot == Point{0, 0}) return {Outcome::Kind::Stops};
            while (std::hypot(held.x, held.y) <= barrier) {
                held.x += static_cast<double>(overshoot.x);
                held.y += static_cast<double>(overshoot.y);
                ++motions;
            }
        }
        const Point landing = barrier == 0 ? to : AlmostAt(back, to);
        held = {};
        const std::optional<std::size_t> on = Holder(monitors, landing);
        if (!on || landing == at) return {Outcome::Kind::Stops};
        // The push a barrier takes: the motions before the one that passes it.
        if (!Holds(start, landing)) return Crossed(*on, barrier == 0 ? 0 : PushStep * motions);
        at = landing;
    }
    return {Outcome::Kind::Stops};
}

}  // namespace murvatel::sim
