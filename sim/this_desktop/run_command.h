// Runs a desktop's own tool and keeps what it prints, for the readers of
// the live layout.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel::sim {

struct Ran {
    std::string output;
    std::string errors;
    // Why the command did not run to exit code 0, if it did not.
    std::string failure;
};

// Runs the command, a fixed argument vector found on PATH, without a shell,
// its input /dev/null, and reads both of its outputs to their end.
Ran RunCommand(const std::vector<std::string>& command);

// The last line of the text, where a tool says why it failed.
std::string LastLine(std::string_view text);

// The monitors that the command prints, as read(output) gives them, or why
// not: each reason after "cannot read the monitors of this Wayland session
// from SOURCE: ", a list with no monitor as "it lists no NONE".
template <typename Read>
std::variant<std::vector<MonitorRect>, std::string> ReadMonitorsFrom(const std::vector<std::string>& command,
                                                                     const std::string& source, const char* none,
                                                                     Read read) {
    const std::string cannot = "cannot read the monitors of this Wayland session from " + source + ": ";
    const Ran ran = RunCommand(command);
    if (!ran.failure.empty()) {
        const std::string why = LastLine(ran.errors);
        return cannot + ran.failure + (why.empty() ? "" : ": " + why);
    }
    auto monitors = read(ran.output);
    if (const auto* error = std::get_if<std::string>(&monitors)) return cannot + *error;
    if (std::get<std::vector<MonitorRect>>(monitors).empty()) return cannot + "it lists no " + none;
    return monitors;
}

}  // namespace murvatel::sim
