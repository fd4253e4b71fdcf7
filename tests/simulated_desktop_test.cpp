#include "desktop/simulated_desktop.h"

#include <gtest/gtest.h>

namespace murvatel {
namespace {

TEST(SimulatedDesktop, MonitorsHoldTheirRectanglesWithExclusiveEdges) {
    SimulatedDesktop desktop;
    const MonitorHandle a = desktop.AddMonitor({0, 0, 1920, 1080});
    const MonitorHandle b = desktop.AddMonitor({1000, 0, 3000, 1080});  // overlaps a
    EXPECT_EQ(desktop.MonitorFromPoint({1919, 1079}), a);
    EXPECT_EQ(desktop.MonitorFromPoint({1500, 10}), a) << "the earlier monitor holds an overlap";
    EXPECT_EQ(desktop.MonitorFromPoint({1920, 10}), b) << "column Right lies outside a";
    EXPECT_EQ(desktop.MonitorFromPoint({10, 1080}), MonitorHandle::None) << "row Bottom lies outside";
    EXPECT_EQ(desktop.MonitorFromPoint({-1, 0}), MonitorHandle::None);

    desktop.ClearMonitors();
    const MonitorHandle c = desktop.AddMonitor({0, 0, 10, 10});
    EXPECT_EQ(static_cast<int>(c), 3) << "handles are never reused";
    EXPECT_EQ(desktop.GetMonitorInfoW(a), std::nullopt) << "a removed monitor has no rectangle";
}

TEST(SimulatedDesktop, FailuresHitTheNextCallOnly) {
    SimulatedDesktop desktop;
    const MonitorHandle a = desktop.AddMonitor({0, 0, 10, 10});
    desktop.failNextGetCursorPos = true;
    desktop.failNextGetMonitorInfoW = true;
    EXPECT_EQ(desktop.GetCursorPos(), std::nullopt);
    EXPECT_EQ(desktop.GetCursorPos(), (ScreenPoint{0, 0}));
    EXPECT_EQ(desktop.GetMonitorInfoW(a), std::nullopt);
    EXPECT_EQ(desktop.GetMonitorInfoW(a), (MonitorRect{0, 0, 10, 10}));
    EXPECT_EQ(Describe(desktop.calls[0]), "GetCursorPos -> failed");
    EXPECT_EQ(Describe(desktop.calls[2]), "GetMonitorInfoW 1 -> failed");
}

TEST(SimulatedDesktop, UnplugRemovesTheNextMonitorFoundAfterAnswering) {
    SimulatedDesktop desktop;
    const MonitorHandle a = desktop.AddMonitor({0, 0, 10, 10});
    desktop.unplugNextFoundMonitor = true;
    EXPECT_EQ(desktop.MonitorFromPoint({20, 20}), MonitorHandle::None) << "a miss unplugs nothing";
    EXPECT_EQ(desktop.MonitorFromPoint({5, 5}), a);
    EXPECT_EQ(desktop.GetMonitorInfoW(a), std::nullopt);
    EXPECT_EQ(desktop.MonitorFromPoint({5, 5}), MonitorHandle::None);
    EXPECT_FALSE(desktop.unplugNextFoundMonitor);
}

TEST(SimulatedDesktop, ClockReadsTheNearestDoubleOfItsMilliseconds) {
    SimulatedDesktop desktop;
    EXPECT_EQ(desktop.Now(), 46372.0);
    desktop.clockMs += MsPerDay / 2;
    EXPECT_EQ(desktop.Now(), 46372.5);
    desktop.clockStepMs = MsPerDay / 4;
    EXPECT_EQ(desktop.Now(), 46372.5) << "the step comes after the reading";
    EXPECT_EQ(desktop.Now(), 46372.75);
}

}  // namespace
}  // namespace murvatel
