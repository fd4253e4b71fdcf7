// The monitor layout of the desktop this program runs on.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel::replay {

// The full monitor rectangles in physical pixels, the primary monitor first,
// then the others in the order the system lists them; or, when the desktop
// cannot be reached, one line that says why.
std::variant<std::vector<MonitorRect>, std::string> ReadThisDesktop();

}  // namespace murvatel::replay
