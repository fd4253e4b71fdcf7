#include "sim/serve/serve.h"

#include <string>
#include <variant>

#include "desktop/simulated_desktop.h"
#include "sim/replay/script.h"
#include "settings/options.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {

int Serve(std::istream& in, std::ostream& out, std::ostream& errors, const std::function<std::int64_t()>& localClockMs) {
    SimulatedDesktop desktop;
    Settings settings;
    WatchState watch;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto refuse = [&](const std::string& what) {
            errors << "error " << number << ": " << what << '\n' << std::flush;
        };
        auto parsed = ParseLine(line);
        if (const auto* error = std::get_if<std::string>(&parsed)) {
            refuse(*error);
            continue;
        }
        const auto& command = std::get<std::optional<Command>>(parsed);
        if (!command) continue;
        if (const auto* options = std::get_if<Options>(&*command)) {
            try {
                settings = ReadOptions(options->commandLine);
            } catch (const std::exception& error) {
                refuse(std::string("the options cannot be read (") + error.what() +
                       "), Murvatel would not start; the settings stay as they were");
            }
        } else if (const auto* monitor = std::get_if<AddMonitor>(&*command)) {
            desktop.AddMonitor(monitor->rect);
        } else if (std::holds_alternative<ClearMonitors>(*command)) {
            desktop.ClearMonitors();
        } else if (const auto* tick = std::get_if<Tick>(&*command)) {
            desktop.clockMs = localClockMs();
            if (tick->moveTo) desktop.cursor = *tick->moveTo;
            desktop.calls.clear();
            out << RunTick(desktop, settings, watch) << '\n' << std::flush;
        } else {
            // clock, wait, fail and desktop: what the system decides when serving.
            const char* word = std::holds_alternative<SetClock>(*command)   ? "clock"
                               : std::holds_alternative<Wait>(*command)     ? "wait"
                               : std::holds_alternative<SetDesktop>(*command) ? "desktop"
                                                                            : "fail";
            refuse(std::string("'") + word + "' is refused when serving: the clock and the desktop are the system's");
        }
    }
    return 0;
}

}  // namespace murvatel::sim
