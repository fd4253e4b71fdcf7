#include "sim/serve/serve.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "desktop/simulated_desktop.h"
#include "sim/quote.h"
#include "sim/replay/script.h"
#include "settings/options.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {
namespace {

// A longer line is refused; no more of it than this is kept, whatever its length.
constexpr std::size_t MaxServedLineBytes = 4096;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// Reads the next line into line, without its newline and its leading
// blanks, and keeps at most MaxServedLineBytes of it: the rest of a longer
// line is read up to its newline and dropped. Gives the line's whole length
// in bytes, or nothing at the end of input.
std::optional<std::size_t> ReadLine(std::streambuf& in, std::string& line) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    std::size_t length = 0;
    for (auto c = in.sbumpc(); c != '\n'; c = in.sbumpc()) {
        if (Traits::eq_int_type(c, Traits::eof())) {
            if (length == 0) return std::nullopt;
            break;
        }
        ++length;
        if (line.size() < MaxServedLineBytes && !(line.empty() && IsBlank(c))) line += Traits::to_char_type(c);
    }
    return length;
}

// Whether the line's first word is "tick": a line that must be answered.
bool IsTickLine(std::string_view line) {
    return line.starts_with("tick") && (line.size() == 4 || IsBlank(line[4]));
}

}  // namespace

int Serve(std::istream& in, std::ostream& out, std::ostream& errors, const std::function<std::int64_t()>& localClockMs) {
    out << "version " << ServeProtocolVersion << '\n' << std::flush;
    SimulatedDesktop desktop;
    Settings settings;
    WatchState watch;
    std::string line;
    line.reserve(MaxServedLineBytes);
    for (int number = 1;; ++number) {
        const std::optional<std::size_t> length = ReadLine(*in.rdbuf(), line);
        if (!length) break;
        const auto refuse = [&](const std::string& what) {
            errors << "error " << number << ": " << what << '\n' << std::flush;
            if (IsTickLine(line)) out << "error " << what << '\n' << std::flush;
        };
        if (*length > MaxServedLineBytes) {
            refuse("a line longer than " + std::to_string(MaxServedLineBytes) + " bytes: '" + Shortened(line) + "'");
            continue;
        }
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
