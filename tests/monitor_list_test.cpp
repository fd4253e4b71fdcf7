#include "desktop/monitor_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvatel {
namespace {

struct MirrorCase {
    const char* name;
    std::vector<MonitorRect> listed;  // handles 1, 2, ... in this order
    std::vector<int> kept;            // the handles that stay, in order
};

const MirrorCase Cases[] = {
    {"a laptop's panel listed before the projector that mirrors it at the same origin",
     {{0, 0, 1280, 720}, {0, 0, 1920, 1080}}, {2}},
    {"a smaller CRTC wholly inside a larger one, away from its edges, listed after it",
     {{0, 0, 1920, 1080}, {100, 100, 1380, 820}}, {1}},
    {"equal rectangles: the one listed first", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {1}},
    {"three equal rectangles and one beside them", {{0, 0, 800, 600}, {800, 0, 1600, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}}, {1, 2}},
    {"a chain of three nested rectangles: the outermost", {{10, 10, 20, 20}, {0, 0, 30, 30}, {5, 5, 25, 25}}, {2}},
    {"a partial overlap stays as it is", {{0, 0, 1920, 1080}, {1000, 500, 2920, 1580}}, {1, 2}},
    {"monitors side by side, sharing an edge", {{0, 0, 1024, 768}, {1024, 0, 2048, 768}}, {1, 2}},
    {"disjoint monitors", {{0, 0, 1024, 768}, {3000, 3000, 4024, 3768}}, {1, 2}},
    {"a CRTC with no pixel goes, also alone", {{500, 500, 500, 700}}, {}},
    {"a CRTC with no pixel beside a monitor", {{0, 0, 1024, 768}, {2000, 0, 2000, 0}, {1024, 0, 2048, 768}}, {1, 3}},
};

TEST(MonitorList, DropMirroredLeavesOutEveryRectangleWithinAnother) {
    for (const MirrorCase& c : Cases) {
        MonitorList list;
        for (std::size_t i = 0; i < c.listed.size(); ++i) list.Add(static_cast<MonitorHandle>(i + 1), c.listed[i]);
        list.DropMirrored();
        std::vector<int> kept;
        for (const ListedMonitor& m : list.All()) {
            kept.push_back(static_cast<int>(m.handle));
            EXPECT_EQ(m.rect, c.listed[kept.back() - 1]) << c.name;
        }
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

}  // namespace
}  // namespace murvatel
