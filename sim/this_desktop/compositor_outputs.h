// The monitors of KDE Plasma's, sway's and Hyprland's Wayland sessions in the logical
// pixels their compositors move the pointer in, read from the JSON that
// their own tools print; and KWin's barrier settings from its kwinrc.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/desktop.h"
#include "sim/map/desktop_rule.h"

namespace murvatel::sim {

// The enabled outputs of what "kscreen-doctor -j" prints, each at its
// logical place with its current mode's size turned by its rotation and
// divided by its scale (rounded to the nearest pixel); the primary (priority
// 1) first, then in the order listed. Or one line that says why the text
// cannot be read so.
std::variant<std::vector<MonitorRect>, std::string> KscreenOutputs(std::string_view json);

// The active outputs of what "swaymsg -t get_outputs -r" prints, each its
// logical rectangle, in the order listed (sway has no primary output); or
// one line that says why the text cannot be read so.
std::variant<std::vector<MonitorRect>, std::string> SwayOutputs(std::string_view json);

// The monitors of what "hyprctl monitors -j" prints that are in use (not
// disabled, and not a mirror of another), each at its logical place with
// its mode's size turned by its transform and divided by its scale (rounded
// to the nearest pixel, as Hyprland does), in the order listed; or one line
// that says why the text cannot be read so.
std::variant<std::vector<MonitorRect>, std::string> HyprlandOutputs(std::string_view json);

// KWin's rule with the edge and corner barrier of the kwinrc text's
// [EdgeBarrier] group (EdgeBarrier=N, CornerBarrier=true|false), KWin's
// defaults where a key is absent or its value not one KWin reads.
DesktopRule KwinRule(std::string_view kwinrc);

}  // namespace murvatel::sim
