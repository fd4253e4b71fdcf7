// The monitors of a desktop held as plain data, in the order the system
// lists them, for the desktops that keep their own copy of the layout (the
// simulated one, and X11 between layout changes); and the rule that makes
// X11's CRTCs the monitors a user sees.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel {

// Whether every pixel of inner lies on outer (true of an inner with no pixel
// that sits on outer's area or its edges).
inline bool Within(const MonitorRect& inner, const MonitorRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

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

    // Leaves out every monitor whose rectangle lies within another's, as a
    // CRTC that mirrors part of a larger one does (a laptop's panel shown on
    // a projector): the pointer never leaves the larger one there, so the
    // smaller would only give the rules edges that are not there. Of equal
    // rectangles the one listed first stays, as it is the one Find gives;
    // one with no pixel goes. Monitors that overlap in part all stay.
    void DropMirrored() {
        std::vector<ListedMonitor> kept;
        for (std::size_t i = 0; i < monitors_.size(); ++i) {
            const MonitorRect& rect = monitors_[i].rect;
            bool within = rect.Right <= rect.Left || rect.Bottom <= rect.Top;
            for (std::size_t j = 0; j < monitors_.size() && !within; ++j) {
                const MonitorRect& other = monitors_[j].rect;
                within = j != i && Within(rect, other) && (!Within(other, rect) || j < i);
            }
            if (!within) kept.push_back(monitors_[i]);
        }
        monitors_ = std::move(kept);
    }

private:
    std::vector<ListedMonitor> monitors_;
};

}  // namespace murvatel
