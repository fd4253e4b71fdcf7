#include "desktop/simulated_desktop.h"

#include <cstdio>
#include <utility>

namespace murvatel {
SimulatedDesktop::SimulatedDesktop() { calls.reserve(64); }

MonitorHandle SimulatedDesktop::AddMonitor(MonitorRect rect) {
    const auto handle = static_cast<MonitorHandle>(++lastHandle_);
    monitors_.Add(handle, rect);
    return handle;
}

void SimulatedDesktop::RemoveMonitor(MonitorHandle monitor) { monitors_.Remove(monitor); }

void SimulatedDesktop::ClearMonitors() { monitors_.Clear(); }

std::optional<ScreenPoint> SimulatedDesktop::GetCursorPos() {
    const bool failed = std::exchange(failNextGetCursorPos, false);
    calls.push_back({.op = Op::GetCursorPos, .point = cursor, .failed = failed});
    if (failed) return std::nullopt;
    return cursor;
}

MonitorHandle SimulatedDesktop::MonitorFromPoint(ScreenPoint point) {
    const MonitorHandle handle = monitors_.Find(point);
    calls.push_back({.op = Op::MonitorFromPoint, .point = point, .monitor = handle});
    if (handle != MonitorHandle::None && std::exchange(unplugNextFoundMonitor, false)) RemoveMonitor(handle);
    return handle;
}

std::optional<MonitorRect> SimulatedDesktop::GetMonitorInfoW(MonitorHandle monitor) {
    std::optional<MonitorRect> rect = monitors_.Find(monitor);
    if (std::exchange(failNextGetMonitorInfoW, false)) rect.reset();
    calls.push_back({.op = Op::GetMonitorInfoW, .monitor = monitor, .rect = rect.value_or(MonitorRect{}),
                     .failed = !rect});
    return rect;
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
