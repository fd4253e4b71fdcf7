// Runs a desktop's own tool and keeps what it prints, for the readers of
// the live layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace murvatel::sim
