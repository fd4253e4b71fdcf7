#include "unstick/crossing_rules.h"

#include <optional>

#include "desktop/checked.h"

namespace murvatel {
namespace {

using checked::Add;
using checked::Mul;
using checked::Neg;
using checked::Sub;

constexpr std::int32_t m = EdgeMargin;

// v moved m pixels outward: toward Left or Top for -1, Right or Bottom for +1.
std::int32_t Outward(std::int32_t v, int direction) {
    return direction < 0 ? Sub(v, m) : Add(v, m);
}

bool Near(std::int32_t v, std::int32_t low, std::int32_t high) {
    return (Sub(low, m) <= v && v <= Add(low, m)) || (Sub(high, m) <= v && v <= Add(high, m));
}

// The blocks of pixels at the four corners that "corners" limits the rules to.
// Right and Bottom enter as they are stored, so the blocks at those sides are
// one pixel narrower than at Left and Top: deliberate, pinned by the
// "corners only" cases of the crossing-rules test.
bool NearCorner(const MonitorRect& rect, ScreenPoint point) {
    return Near(point.Y, rect.Top, rect.Bottom) && Near(point.X, rect.Left, rect.Right);
}

}  // namespace

JumpSearch FindJumpTarget(Desktop& desktop, bool CornersOnly, ScreenPoint LastPos,
                          MonitorHandle CurrentMonitor, ScreenPoint& CursorPoint) {
    // Plain copies rather than structured bindings, which the lambdas below
    // could not capture under clang 14 (the fuzz build).
    const std::int32_t X = CursorPoint.X;
    const std::int32_t Y = CursorPoint.Y;

    const auto TryTarget = [&](std::int32_t probeX, std::int32_t probeY) {
        const ScreenPoint probe{probeX, probeY};
        const MonitorHandle monitor = desktop.MonitorFromPoint(probe);
        if (monitor == MonitorHandle::None || monitor == CurrentMonitor) return false;
        CursorPoint = probe;
        return true;
    };
    const auto result = [](bool hit) { return hit ? JumpSearch::Hit : JumpSearch::Miss; };

    std::optional<MonitorRect> rect;
    if (CornersOnly) {
        rect = desktop.GetMonitorInfoW(CurrentMonitor);
        if (!rect) return JumpSearch::NoMonitorInfo;
        if (!NearCorner(*rect, CursorPoint)) return JumpSearch::Miss;
    }

    // A slow motion is carried one step ahead, wherever the cursor is.
    const std::int32_t dx = Sub(X, LastPos.X);
    const std::int32_t dy = Sub(Y, LastPos.Y);
    if (Neg(SpeedLimit) < dx && dx < SpeedLimit && Neg(SpeedLimit) < dy && dy < SpeedLimit &&
        TryTarget(Sub(Mul(2, X), LastPos.X), Sub(Mul(2, Y), LastPos.Y))) {
        return JumpSearch::Hit;
    }

    if (!rect) {
        rect = desktop.GetMonitorInfoW(CurrentMonitor);
        if (!rect) return JumpSearch::NoMonitorInfo;
    }
    const std::int32_t Left = rect->Left;
    const std::int32_t Top = rect->Top;
    const std::int32_t Right = rect->Right;
    const std::int32_t Bottom = rect->Bottom;

    // A corner pixel: diagonally beyond it whatever the motion, then beyond
    // its side edge unless the cursor moved away from that side, then beyond
    // its top or bottom edge unless it moved away from that row. Probe
    // coordinates are formed only when the probe is tried, so an overflow
    // never hides an earlier hit.
    const auto Corner = [&](std::int32_t column, int outX, std::int32_t row, int outY) {
        if (TryTarget(Outward(column, outX), Outward(row, outY))) return JumpSearch::Hit;
        const bool towardSide = outX < 0 ? X <= LastPos.X : X >= LastPos.X;
        if (towardSide) {
            // At the bottom-left corner this probe lies one row lower than at the
            // other three: on Bottom - m rather than m rows inward of the corner
            // row. Deliberate, pinned by the "left neighbour ... shorter" cases.
            const std::int32_t sideRow = outX < 0 && outY > 0 ? Sub(Bottom, m) : Outward(row, -outY);
            if (TryTarget(Outward(column, outX), sideRow)) return JumpSearch::Hit;
        }
        const bool awayFromRow = outY < 0 ? Y > LastPos.Y : Y < LastPos.Y;
        if (awayFromRow) return JumpSearch::Miss;
        return result(TryTarget(Outward(column, -outX), Outward(row, outY)));
    };

    if (Y == Top) {
        if (X == Left) return Corner(Left, -1, Top, -1);
        if (const std::int32_t lastColumn = Sub(Right, 1); X == lastColumn) {
            return Corner(lastColumn, +1, Top, -1);
        }
        return result(Y <= LastPos.Y && TryTarget(X, Outward(Top, -1)));
    }
    if (const std::int32_t lastRow = Sub(Bottom, 1); Y == lastRow) {
        if (X == Left) return Corner(Left, -1, lastRow, +1);
        if (const std::int32_t lastColumn = Sub(Right, 1); X == lastColumn) {
            return Corner(lastColumn, +1, lastRow, +1);
        }
        return result(Y >= LastPos.Y && TryTarget(X, Outward(lastRow, +1)));
    }
    if (const std::int32_t lastColumn = Sub(Right, 1); X == lastColumn && X >= LastPos.X) {
        return result(TryTarget(Outward(lastColumn, +1), Y));
    }
    if (X == Left && X <= LastPos.X) return result(TryTarget(Outward(Left, -1), Y));
    return JumpSearch::Miss;
}

}  // namespace murvatel
