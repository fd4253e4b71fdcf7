// The live layout on GNOME's Wayland session, where no program but the
// shell sees the pointer or the monitors' places: the logical monitors of
// Mutter's display configuration, asked through gdbus (GLib's tool, which
// GNOME always has) so that murvatel-sim links no D-Bus library.
#include "sim/this_desktop/display_config.h"
#include "sim/this_desktop/run_command.h"
#include "sim/this_desktop/this_desktop.h"

namespace murvatel::sim {

const std::vector<std::string> DisplayConfigCommand = {
    "gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig", "--object-path",
    "/org/gnome/Mutter/DisplayConfig", "--method", "org.gnome.Mutter.DisplayConfig.GetCurrentState"};

std::variant<std::vector<MonitorRect>, std::string> ReadGnomeDesktop(const std::vector<std::string>& command) {
    return ReadMonitorsFrom(command, "GNOME's display configuration", "monitor", LogicalMonitorsFromState);
}

}  // namespace murvatel::sim
