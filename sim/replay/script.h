// The replay script: a monitor layout, a clock and the user's cursor moves,
// read from text and run through the real option reader and cursor watch on
// the simulated desktop.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "sim/map/desktop_rule.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {

struct Options { std::u16string commandLine; };
struct AddMonitor { MonitorRect rect; };
struct ClearMonitors {};
struct SetClock { std::int64_t ms; };
struct Wait { std::int32_t ms; };
struct Tick { std::optional<ScreenPoint> moveTo; };
struct FailNext { bool getCursorPos; };  // otherwise GetMonitorInfoW
struct SetDesktop { DesktopRule rule; };  // the map's rule; the replay of ticks is Murvatel's

using Command = std::variant<Options, AddMonitor, ClearMonitors, SetClock, Wait, Tick, FailNext, SetDesktop>;

struct Script {
    std::vector<Command> commands;
    std::vector<int> lines;  // the line of each command, numbered from 1
    int lineCount = 0;
};

struct ScriptError {
    int line;
    std::string what;
};

// Reads one line on its own: its command, nothing for a blank or # line, or
// why it is wrong. Where options may stand is the whole script's rule.
std::variant<std::optional<Command>, std::string> ParseLine(std::string_view line);

// Reads the whole script, or says which line is wrong and why. The text is
// UTF-8, or UTF-16 of either byte order when it starts with a byte order
// mark; a byte order mark anywhere counts as a blank.
std::variant<Script, ScriptError> ParseScript(std::string_view text);

// The command line, the desktop's rule and the monitors in force at the end
// of the script, the monitors in the order of their lines since the last
// "clear", each with the number of its line.
struct Layout {
    std::u16string commandLine;
    DesktopRule desktop;
    std::vector<MonitorRect> monitors;
    std::vector<int> monitorLines;
};
Layout FinalLayout(const Script& script);

// Runs one tick of the cursor watch on the desktop and gives its outcome as
// a replay prints it ("move X Y", "rest", "error MESSAGE", ...).
std::string RunTick(SimulatedDesktop& desktop, const Settings& settings, WatchState& watch);

// Runs the script and writes the settings line and one outcome line per
// tick; with printCalls, each tick's desktop calls before its outcome.
void RunScript(const Script& script, bool printCalls, std::ostream& out);

}  // namespace murvatel::sim
