// What the environment says of the user's desktop session.
#pragma once

#include <cstdlib>
#include <string_view>

namespace murvatel {

// Whether the session's desktop is GNOME: XDG_CURRENT_DESKTOP names it
// among its colon-separated names (GNOME, ubuntu:GNOME, ...).
inline bool OnGnome() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops) return false;
    for (std::string_view rest = desktops;;) {
        const auto colon = rest.find(':');
        if (rest.substr(0, colon) == "GNOME") return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace murvatel
