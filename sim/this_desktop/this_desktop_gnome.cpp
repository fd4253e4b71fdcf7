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
    const std::string cannot = "cannot read the monitors of this Wayland session from GNOME's display configuration: ";
    const Ran ran = RunCommand(command);
    if (!ran.failure.empty()) {
        const std::string why = LastLine(ran.errors);
        return cannot + ran.failure + (why.empty() ? "" : ": " + why);
    }
    auto monitors = LogicalMonitorsFromState(ran.output);
    if (const auto* error = std::get_if<std::string>(&monitors)) return cannot + *error;
    if (std::get<std::vector<MonitorRect>>(monitors).empty()) return cannot + "it lists no monitor";
    return monitors;
}

}  // namespace murvatel::sim
