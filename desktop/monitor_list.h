// The monitors of a desktop held as plain data, in the order the system
// lists them, for the desktops that keep their own copy of the layout (the
// simulated one, and X11 between layout changes).
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel {

struct ListedMonitor {
    MonitorHandle handle;
    MonitorRect rect;
};

class MonitorList {
public:
    void Add(MonitorHandle handle, MonitorRect rect) { monitors_.push_back({handle, rect}); }
    void Remove(MonitorHandle handle) {
        std::erase_if(monitors_, [handle](const ListedMonitor& m) { return m.handle == handle; });
    }
    void Clear() { monitors_.clear(); }

    // The first monitor in the list that holds the point, so where monitors
    // overlap the one listed first wins; None when no monitor holds it.
    MonitorHandle Find(ScreenPoint point) const {
        const auto found = std::find_if(monitors_.begin(), monitors_.end(),
                                        [point](const ListedMonitor& m) { return Holds(m.rect, point); });
        return found == monitors_.end() ? MonitorHandle::None : found->handle;
    }

    std::optional<MonitorRect> Find(MonitorHandle handle) const {
        const auto found = std::find_if(monitors_.begin(), monitors_.end(),
                                        [handle](const ListedMonitor& m) { return m.handle == handle; });
        if (found == monitors_.end()) return std::nullopt;
        return found->rect;
    }

    // Every monitor, in the order the system lists them.
    const std::vector<ListedMonitor>& All() const { return monitors_; }

private:
    std::vector<ListedMonitor> monitors_;
};

}  // namespace murvatel
