// The desktop this program runs on: its monitor layout, and its own viewer
// for a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/desktop.h"
#include "sim/map/desktop_rule.h"

namespace murvatel::sim {

// The live desktop: its full monitor rectangles in physical pixels (on a
// Wayland session, in its compositor's logical pixels), the primary monitor
// first, then the others in the order the system lists them; the rule by
// which its system stops a pushed cursor; and on a Wayland session, whose
// compositor places the pointer, the desktop's name, as "KDE Plasma on
// Wayland" (empty on X11 and Windows, where the map of the layout is the
// one its script lines give).
struct ThisDesktop {
    std::vector<MonitorRect> monitors;
    DesktopRule rule;
    std::string name;
};

// The live desktop, or, when it cannot be reached, one line that says why.
std::variant<ThisDesktop, std::string> ReadThisDesktop();

// Hands the file to the program the desktop opens such files with (a web
// browser for a picture): nothing once the viewer has taken it, or one line
// that says why it could not be opened.
std::optional<std::string> OpenWithViewer(const std::filesystem::path& file);

#ifndef _WIN32
// On a Wayland session, the desktops whose layout murvatel-sim reads from
// their own tools; on any other, it reads the X display their X server
// offers.

// gdbus call of Mutter's GetCurrentState on the session bus.
extern const std::vector<std::string> DisplayConfigCommand;

// GNOME's logical monitors from the state that the command prints
// (DisplayConfigCommand, or a stand-in that prints such an answer), the
// primary first; or one line that says why they cannot be read.
std::variant<std::vector<MonitorRect>, std::string> ReadGnomeDesktop(const std::vector<std::string>& command);

// kscreen-doctor -j, swaymsg -t get_outputs -r and hyprctl monitors -j.
extern const std::vector<std::string> KscreenCommand;
extern const std::vector<std::string> SwayCommand;
extern const std::vector<std::string> HyprlandCommand;

// KDE Plasma's enabled outputs from what the command prints (KscreenCommand
// or a stand-in), the primary first, and KWin's rule with the barriers of
// the user's kwinrc ($XDG_CONFIG_HOME/kwinrc, else ~/.config/kwinrc; KWin's
// defaults where it says nothing); or one line that says why not.
std::variant<ThisDesktop, std::string> ReadKdeDesktop(const std::vector<std::string>& command);

// sway's active outputs from what the command prints (SwayCommand or a
// stand-in), by the wlroots rule; or one line that says why not.
std::variant<ThisDesktop, std::string> ReadSwayDesktop(const std::vector<std::string>& command);

// Hyprland's monitors in use from what the command prints (HyprlandCommand
// or a stand-in), by the wlroots rule, as Hyprland too moves a pushed
// pointer to the closest point of the closest monitor; or one line that says
// why not.
std::variant<ThisDesktop, std::string> ReadHyprlandDesktop(const std::vector<std::string>& command);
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
