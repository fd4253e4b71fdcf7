// Ticks of the watch allocate nothing on any path.
#include <gtest/gtest.h>

#include "desktop/simulated_desktop.h"
#include "tests/allocation_counter.h"
#include "unstick/cursor_watch.h"

namespace murvatel {
namespace {

TEST(NoAllocation, TicksOnEveryPathAllocateNothing) {
    SimulatedDesktop desktop;
    desktop.AddMonitor({0, 0, 1920, 1080});
    desktop.AddMonitor({1920, 1080, 3840, 2160});
    desktop.AddMonitor({1920, 0, 3200, 1078});
    const Settings settings{.CornersOnly = false, .JumpLag = 300 / 86'400'000.0};
    WatchState watch;
    // A path over rest, interior projection, edges, corners, jumps, holds and off-monitor points.
    const ScreenPoint path[] = {{1000, 500}, {1000, 500}, {1010, 505}, {1880, 1079}, {1919, 1079},
                                {1919, 1079}, {1880, 1079}, {1919, 1079}, {1919, 500},  {1900, 500},
                                {-50, -50},   {0, 0},       {0, 1079},    {1919, 0},    {1919, 1079}};

    const long before = AllocationCount();
    for (int round = 0; round < 1000; ++round) {
        for (const ScreenPoint point : path) {
            desktop.cursor = point;
            desktop.calls.clear();
            CheckCursor(desktop, settings, watch);
            desktop.clockMs += 50;
        }
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace murvatel
