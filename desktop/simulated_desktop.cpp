#include "desktop/simulated_desktop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace murvatel {
SimulatedDesktop::SimulatedDesktop() { calls.reserve(64); }

MonitorHandle SimulatedDesktop::AddMonitor(MonitorRect rect) {
    const auto handle = static_cast<MonitorHandle>(++lastHandle_);
    monitors_.push_back({handle, rect});
    return handle;
}

void SimulatedDesktop::RemoveMonitor(MonitorHandle monitor) {
    std::erase_if(monitors_, [monitor](const Monitor& m) { return m.handle == monitor; });
}

void SimulatedDesktop::ClearMonitors() { monitors_.clear(); }

std::optional<ScreenPoint> SimulatedDesktop::GetCursorPos() {
    const bool failed = std::exchange(failNextGetCursorPos, false);
    calls.push_back({.op = Op::GetCursorPos, .point = cursor, .failed = failed});
    if (failed) return std::nullopt;
    return cursor;
}

MonitorHandle SimulatedDesktop::MonitorFromPoint(ScreenPoint point) {
    const auto found = std::find_if(monitors_.begin(), monitors_.end(),
                                    [point](const Monitor& m) { return Holds(m.rect, point); });
    const MonitorHandle handle = found == monitors_.end() ? MonitorHandle::None : found->handle;
    calls.push_back({.op = Op::MonitorFromPoint, .point = point, .monitor = handle});
    if (handle != MonitorHandle::None && std::exchange(unplugNextFoundMonitor, false)) RemoveMonitor(handle);
    return handle;
}

std::optional<MonitorRect> SimulatedDesktop::GetMonitorInfoW(MonitorHandle monitor) {
    const auto found = std::find_if(monitors_.begin(), monitors_.end(),
                                    [monitor](const Monitor& m) { return m.handle == monitor; });
    const bool failed = std::exchange(failNextGetMonitorInfoW, false) || found == monitors_.end();
    calls.push_back({.op = Op::GetMonitorInfoW, .monitor = monitor, .rect = failed ? MonitorRect{} : found->rect,
                     .failed = failed});
    if (failed) return std::nullopt;
    return found->rect;
}

void SimulatedDesktop::SetCursorPos(ScreenPoint point) {
    cursor = point;
    calls.push_back({.op = Op::SetCursorPos, .point = point});
}

std::u16string SimulatedDesktop::GetCommandLineW() {
    calls.push_back({.op = Op::GetCommandLineW});
    return commandLine;
}

double SimulatedDesktop::Now() {
    const double time = DaysFromMs(clockMs);
    clockMs += clockStepMs;
    calls.push_back({.op = Op::Now, .time = time});
    return time;
}

std::string Describe(const SimulatedDesktop::Call& call) {
    using Op = SimulatedDesktop::Op;
    const auto handle = static_cast<unsigned long long>(call.monitor);
    char text[128];
    switch (call.op) {
        case Op::GetCursorPos:
            if (call.failed) return "GetCursorPos -> failed";
            std::snprintf(text, sizeof text, "GetCursorPos -> %d %d", call.point.X, call.point.Y);
            break;
        case Op::MonitorFromPoint:
            std::snprintf(text, sizeof text, "MonitorFromPoint %d %d -> %llu", call.point.X, call.point.Y, handle);
            break;
        case Op::GetMonitorInfoW:
            if (call.failed) {
                std::snprintf(text, sizeof text, "GetMonitorInfoW %llu -> failed", handle);
            } else {
                std::snprintf(text, sizeof text, "GetMonitorInfoW %llu -> %d %d %d %d", handle, call.rect.Left,
                              call.rect.Top, call.rect.Right, call.rect.Bottom);
            }
            break;
        case Op::SetCursorPos:
            std::snprintf(text, sizeof text, "SetCursorPos %d %d", call.point.X, call.point.Y);
            break;
        case Op::GetCommandLineW:
            return "GetCommandLineW";
        case Op::Now:
            std::snprintf(text, sizeof text, "Now -> %.17g", call.time);
            break;
    }
    return text;
}

}  // namespace murvatel
