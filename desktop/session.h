// What the environment says of the user's desktop session.
#pragma once

#include <cstdlib>
#include <string_view>

namespace murvatel {

// The desktops whose Wayland sessions the programs tell apart.
enum class SessionDesktop { Other, Gnome, Kde, Sway, Hyprland };

// The first of XDG_CURRENT_DESKTOP's colon-separated names that is one of
// those desktops (GNOME, ubuntu:GNOME, KDE, sway, Hyprland, ...); Other
// when none is.
inline SessionDesktop CurrentDesktop() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops) return SessionDesktop::Other;
    for (std::string_view rest = desktops;;) {
        const auto colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        if (name == "GNOME") return SessionDesktop::Gnome;
        if (name == "KDE") return SessionDesktop::Kde;
        if (name == "sway") return SessionDesktop::Sway;
        if (name == "Hyprland") return SessionDesktop::Hyprland;
        if (colon == std::string_view::npos) return SessionDesktop::Other;
        rest.remove_prefix(colon + 1);
    }
}

// Whether the session's desktop is GNOME.
inline bool OnGnome() { return CurrentDesktop() == SessionDesktop::Gnome; }

// Whether the session is a Wayland one: XDG_SESSION_TYPE is wayland, or
// WAYLAND_DISPLAY is set.
inline bool InWaylandSession() {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (session && std::string_view(session) == "wayland") || (display && *display);
}

}  // namespace murvatel
