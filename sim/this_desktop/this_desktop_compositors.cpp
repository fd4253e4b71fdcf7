// The live layout on KDE Plasma's, sway's and Hyprland's Wayland sessions,
// where no program but the compositor sees the pointer or the outputs'
// places: read from the compositors' own tools, kscreen-doctor, swaymsg and
// hyprctl, which each such desktop has.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "sim/this_desktop/compositor_outputs.h"
#include "sim/this_desktop/run_command.h"
#include "sim/this_desktop/this_desktop.h"

namespace murvatel::sim {
namespace {

std::variant<ThisDesktop, std::string> Desktop(std::variant<std::vector<MonitorRect>, std::string> monitors,
                                               const DesktopRule& rule, std::string name) {
    if (auto* error = std::get_if<std::string>(&monitors)) return std::move(*error);
    return ThisDesktop{std::get<std::vector<MonitorRect>>(std::move(monitors)), rule, std::move(name)};
}

// What the user's kwinrc says; nothing when there is none.
std::string KwinConfig() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string path;
    if (config && *config == '/') {
        path = std::string(config) + "/kwinrc";
    } else if (home && *home) {
        path = std::string(home) + "/.config/kwinrc";
    }
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

const std::vector<std::string> KscreenCommand = {"kscreen-doctor", "-j"};
const std::vector<std::string> SwayCommand = {"swaymsg", "-t", "get_outputs", "-r"};
const std::vector<std::string> HyprlandCommand = {"hyprctl", "monitors", "-j"};

std::variant<ThisDesktop, std::string> ReadKdeDesktop(const std::vector<std::string>& command) {
    return Desktop(ReadMonitorsFrom(command, command[0], "output in use", KscreenOutputs), KwinRule(KwinConfig()), "KDE Plasma on Wayland");
}

std::variant<ThisDesktop, std::string> ReadSwayDesktop(const std::vector<std::string>& command) {
    return Desktop(ReadMonitorsFrom(command, command[0], "output in use", SwayOutputs), DesktopRule{DesktopKind::Wlroots}, "sway");
}

std::variant<ThisDesktop, std::string> ReadHyprlandDesktop(const std::vector<std::string>& command) {
    return Desktop(ReadMonitorsFrom(command, command[0], "output in use", HyprlandOutputs), DesktopRule{DesktopKind::Wlroots}, "Hyprland");
}

}  // namespace murvatel::sim
