// murvatel-sim: replays a monitor layout and cursor moves through the real
// rules and prints what Murvatel does on each tick.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "replay/script.h"

namespace {

constexpr const char* Usage = R"(usage: murvatel-sim [--calls] [SCRIPT]
Replays SCRIPT (standard input when none is named) through Murvatel's rules
on a simulated desktop and prints the settings and one outcome per tick.

  --calls   also print every desktop call of each tick
  --help    show this text

Script lines (blank lines and lines starting with # are skipped):
  options TEXT        the whole command line of the process is TEXT
  monitor L T R B     add a monitor (Right and Bottom exclusive)
  clear               remove every monitor
  clock D             set the local clock to D days since 30 December 1899
  wait MS             advance the clock by MS milliseconds
  tick [X Y]          put the cursor at (X, Y), or leave it, run one tick; 50 ms pass
  fail GetCursorPos | fail GetMonitorInfoW   the next such call fails

Outcomes: rest, off, none, move X Y, hold X Y, error MESSAGE,
nocursor (the position could not be read), nomonitorinfo (the monitor's
rectangle could not be read).
)";

int Refuse(const std::string& what) {
    std::cerr << "murvatel-sim: " << what << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool printCalls = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--calls") {
            printCalls = true;
        } else if (i == argc - 1 && !arg.starts_with("--")) {
            path = argv[i];
        } else {
            return Refuse("unknown argument '" + std::string(arg) + "' (see --help)");
        }
    }

    std::ostringstream text;
    if (path) {
        std::ifstream file(path, std::ios::binary);
        if (!file || !(text << file.rdbuf()) || file.bad()) return Refuse(std::string("cannot read ") + path);
    } else {
        text << std::cin.rdbuf();
    }

    const auto parsed = murvatel::replay::ParseScript(text.str());
    if (const auto* error = std::get_if<murvatel::replay::ScriptError>(&parsed)) {
        return Refuse("line " + std::to_string(error->line) + ": " + error->what);
    }
    murvatel::replay::RunScript(std::get<murvatel::replay::Script>(parsed), printCalls, std::cout);
    return 0;
}
