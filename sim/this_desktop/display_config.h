// The monitors of GNOME's Wayland session in the coordinates its shell and
// extensions use: the logical monitors of Mutter's display configuration,
// read from the text that "gdbus call" prints for its GetCurrentState
// method (GVariant's text form).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel::sim {

// Each logical monitor at its place, its size its monitor's current mode
// turned by its transform and, in the logical layout mode, divided by its
// scale (as Mutter rounds it); the primary first, then in the order listed.
// Or one line that says why the text cannot be read so.
std::variant<std::vector<MonitorRect>, std::string> LogicalMonitorsFromState(std::string_view text);

}  // namespace murvatel::sim
