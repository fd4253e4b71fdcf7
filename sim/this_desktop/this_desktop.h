// The desktop this program runs on: its monitor layout, and its own viewer
// for a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel::sim {

// The full monitor rectangles in physical pixels (on GNOME's Wayland
// session, in its logical pixels), the primary monitor first, then the
// others in the order the system lists them; or, when the desktop cannot be
// reached, one line that says why.
std::variant<std::vector<MonitorRect>, std::string> ReadThisDesktop();

// Hands the file to the program the desktop opens such files with (a web
// browser for a picture): nothing once the viewer has taken it, or one line
// that says why it could not be opened.
std::optional<std::string> OpenWithViewer(const std::filesystem::path& file);

#ifndef _WIN32
// Whether the session is GNOME's on Wayland: XDG_SESSION_TYPE is wayland,
// or WAYLAND_DISPLAY is set, and XDG_CURRENT_DESKTOP names GNOME. There
// ReadThisDesktop reads GNOME's layout; on other Wayland desktops it reads
// the X display their X server offers, as before.
bool InGnomeWaylandSession();

// gdbus call of Mutter's GetCurrentState on the session bus.
extern const std::vector<std::string> DisplayConfigCommand;

// GNOME's logical monitors from the state that the command prints
// (DisplayConfigCommand, or a stand-in that prints such an answer), the
// primary first; or one line that says why they cannot be read.
std::variant<std::vector<MonitorRect>, std::string> ReadGnomeDesktop(const std::vector<std::string>& command);
#endif

#ifdef _WIN32
// When this process alone is attached to its console window, as a console
// program started from a shortcut is, lets that console go, so that its
// window does not stay on screen; whether it did.
bool LetOwnConsoleGo();

// Shows the UTF-8 text in a message box titled murvatel-sim.
void ShowMessage(const std::string& text);
#endif

}  // namespace murvatel::sim
