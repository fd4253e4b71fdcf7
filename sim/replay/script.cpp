/*
 * Turns a replay script's bytes into commands and runs them on a simulated desktop. Utf8Text
 * converts UTF-16 input to UTF-8 and blanks out byte order marks. ParseScript then cuts the text
 * at newlines and hands each line to ParseLine, which trims it, checks its UTF-8 and lets
 * ParseCommand build the command; any Failure thrown below becomes that line's error. ParseScript
 * keeps each command's line number and allows one options line, and only before the first tick.
 * FinalLayout folds the commands into the layout in force at the end, and RunScript plays them in
 * order, reading the settings at the first tick and advancing the clock after each.
 */
#include "sim/replay/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "desktop/day_clock.h"
#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "sim/quote.h"
#include "unstick/cursor_watch.h"

namespace murvatel::sim {
namespace {

// Keeps the clock's milliseconds well inside what a double holds exactly.
constexpr double ClockLimitDays = 1e8;

// Thrown by the parsing helpers and caught only in ParseLine, which returns its text as the line's
// error.
struct Failure {
    std::string what;
};

// Converts UTF-8 to UTF-16, refusing overlong forms, surrogates and code
// points above U+10FFFF.
std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length from the lead byte: 0xC3 >> 5 is 0x6, so 2; 0xE2 >> 4 is 0xE, so 3;
        // 0xF0 >> 3 is 0x1E, so 4. A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up gives
        // 0 and is refused.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) throw Failure{"invalid UTF-8"};
        // Keeps only the lead byte's payload bits: 0x7F >> 2 is 0x1F (five bits), >> 3 is 0x0F, >>
        // 4 is 0x07.
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) throw Failure{"invalid UTF-8"};
            code = (code << 6) | (next & 0x3F);
        }
        // The least code point each length may encode; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            throw Failure{"invalid UTF-8"};
        }
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // whose top ten bits 0x3D give 0xD83D and low ten bits 0x200 give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return out;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The UTF-16 text after a byte order mark as UTF-8, its byte order big
// endian or not; or the line, numbered from 1, where it is not UTF-16.
std::variant<std::string, ScriptError> FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    int line = 1;
    // Reads the two bytes at `at` as one code unit in the given order; 0x41 0x00 is 'A' little
    // endian.
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        // A lone trailing byte cannot form a unit.
        if (at + 1 == bytes.size()) return ScriptError{line, "invalid UTF-16: an odd number of bytes"};
        char32_t code = unit(at);
        // A low surrogate with no high one before it is refused.
        if (code >= 0xDC00 && code <= 0xDFFF) return ScriptError{line, "invalid UTF-16"};
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The next unit is read only when both of its bytes are there; otherwise low stays 0
            // and the pair is refused.
            const char32_t low = at + 3 < bytes.size() ? unit(at + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) return ScriptError{line, "invalid UTF-16"};
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the inverse of Utf16's
            // split.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low unit, which the loop step would otherwise read as a lone surrogate.
            at += 2;
        }
        // Counted before the error checks of later units, so an error is reported on the line
        // where it occurs.
        if (code == '\n') ++line;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The script as UTF-8, read after its byte order mark as the mark says
// (Windows PowerShell 5.1 writes UTF-16 with one, Notepad UTF-8 with one),
// with every byte order mark turned into a blank, so that none is ever part
// of a word.
std::variant<std::string, ScriptError> Utf8Text(std::string_view bytes) {
    std::variant<std::string, ScriptError> text = std::string(bytes);
    // Only a UTF-16 byte order mark changes the decoding. The two mark bytes are dropped, and FE
    // first means big endian. A UTF-8 mark stays in the text and is blanked by the loop below.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text = FromUtf16(bytes.substr(2), bytes.starts_with("\xFE"));
    }
    if (auto* utf8 = std::get_if<std::string>(&text)) {
        // Each three-byte mark, including a U+FEFF inside UTF-16 text now encoded as UTF-8,
        // becomes one space. The search resumes at the space, which cannot start another mark. No
        // newline is touched, so line numbers stay.
        for (auto at = utf8->find(ByteOrderMark); at != std::string::npos; at = utf8->find(ByteOrderMark, at)) {
            utf8->replace(at, ByteOrderMark.size(), " ");
        }
    }
    return text;
}

// Only spaces and tabs; ParseLine strips a carriage return at the end of a line.
constexpr std::string_view Blanks = " \t";

// The words of a line, apart at runs of spaces and tabs, so that columns
// may be aligned.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = line.find_first_not_of(Blanks); start != std::string_view::npos;
         start = line.find_first_not_of(Blanks, start)) {
        // find_first_of gives npos for the last word; min clamps it to the line's end. So "monitor
        // 0 0" yields "monitor", "0" and "0".
        const std::size_t end = std::min(line.find_first_of(Blanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// Parses into 64 bits so that "2147483648" is refused as outside the range rather than as not a
// number.
std::int32_t Int32(std::string_view word) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Refuses an empty word, trailing characters such as "12a", and forms from_chars does not
    // accept, such as "+5".
    if (word.empty() || end != word.data() + word.size() || (error != std::errc() && error != std::errc::result_out_of_range)) {
        throw Failure{"not a whole number: '" + Shortened(word) + "'"};
    }
    // A number too big even for 64 bits is reported by from_chars as out of range and gets the
    // same message.
    if (error == std::errc::result_out_of_range || value < INT32_MIN || value > INT32_MAX) {
        throw Failure{"number outside the signed 32-bit range: " + Shortened(word)};
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t ClockMs(std::string_view word) {
    // The position of the first non-digit after an optional leading minus, or npos when there is
    // none.
    const std::size_t digits = word.find_first_not_of("0123456789", word.starts_with('-') ? 1 : 0);
    // Accepts digits, optionally followed by '.' and at least one digit. "1.5", "-0.25" and ".5"
    // pass; "1.", "1e3" and "-" are refused.
    const bool wellFormed = !word.empty() && word != "-" &&
                            (digits == std::string_view::npos ||
                             (word[digits] == '.' && digits + 1 < word.size() &&
                              word.find_first_not_of("0123456789", digits + 1) == std::string_view::npos));
    if (!wellFormed) throw Failure{"not a decimal number of days: '" + Shortened(word) + "'"};
    // Copied because string_view need not end in a null byte, which strtold requires.
    const long double days = std::strtold(std::string(word).c_str(), nullptr);
    if (std::fabs(days) > ClockLimitDays) throw Failure{"clock outside the range of +-1e8 days: " + Shortened(word)};
    // Milliseconds are days times MsPerDay, rounded to the nearest whole number, with halves
    // rounded away from zero.
    return std::llroundl(days * MsPerDay);
}

// count excludes the command word. "monitor 1 2 3" fails with "'monitor' takes 4 numbers, not 3".
void ExpectCount(const std::vector<std::string_view>& words, std::size_t count) {
    if (words.size() != count + 1) {
        throw Failure{"'" + std::string(words[0]) + "' takes " + std::to_string(count) + " numbers, not " +
                      std::to_string(words.size() - 1)};
    }
}

// Expects a line that ParseLine has trimmed and found neither empty nor a comment, so words[0]
// exists and starts at position 0.
Command ParseCommand(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    const std::string_view word = words[0];
    if (word == "options") {
        // The rest of the line after the blanks that follow the word.
        const std::size_t text = line.find_first_not_of(Blanks, word.size());
        // The command line is kept whole, inner blanks included, rather than split into words; its
        // trailing blanks were already trimmed.
        return Options{Utf16(text == std::string_view::npos ? std::string_view() : line.substr(text))};
    }
    if (word == "monitor") {
        ExpectCount(words, 4);
        return AddMonitor{{Int32(words[1]), Int32(words[2]), Int32(words[3]), Int32(words[4])}};
    }
    if (word == "clear") {
        ExpectCount(words, 0);
        return ClearMonitors{};
    }
    if (word == "clock") {
        // Rejects any other count before reading the number, with its own message.
        if (words.size() != 2) throw Failure{"'clock' takes one decimal number of days"};
        return SetClock{ClockMs(words[1])};
    }
    if (word == "wait") {
        ExpectCount(words, 1);
        const std::int32_t ms = Int32(words[1]);
        // A wait of zero is allowed.
        if (ms < 0) throw Failure{"'wait' takes a non-negative number of milliseconds"};
        return Wait{ms};
    }
    if (word == "tick") {
        // A bare tick leaves the cursor where it is; with two numbers the tick moves it first.
        if (words.size() == 1) return Tick{};
        ExpectCount(words, 2);
        return Tick{ScreenPoint{Int32(words[1]), Int32(words[2])}};
    }
    if (word == "fail") {
        if (words.size() == 2 && (words[1] == "GetCursorPos" || words[1] == "GetMonitorInfoW")) {
            // true selects GetCursorPos, false GetMonitorInfoW; any other word or count is
            // refused.
            return FailNext{words[1] == "GetCursorPos"};
        }
        throw Failure{"'fail' takes GetCursorPos or GetMonitorInfoW"};
    }
    if (word == "desktop") {
        // The words after "desktop" go to ParseDesktopWords, whose string alternative is the
        // reason the rule is wrong.
        auto rule = ParseDesktopWords(std::span(words).subspan(1));
        if (auto* error = std::get_if<std::string>(&rule)) throw Failure{std::move(*error)};
        return SetDesktop{std::get<DesktopRule>(rule)};
    }
    throw Failure{"unknown word '" + Shortened(word) + "'"};
}

std::string Number(double value) {
    char text[40];
    // 17 significant digits print a double so that it reads back as the same value.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

std::variant<std::optional<Command>, std::string> ParseLine(std::string_view line) {
    while (line.ends_with('\r') || line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
    // For an all-blank line find_first_not_of gives npos; min turns that into removing the whole
    // line.
    line.remove_prefix(std::min(line.find_first_not_of(Blanks), line.size()));
    try {
        // Called for its check alone: invalid UTF-8 is an error even on a comment line, since the
        // check comes before the '#' test.
        Utf16(line);
        if (line.empty() || line.starts_with('#')) return std::nullopt;
        return ParseCommand(line);
    } catch (const Failure& failure) {
        return failure.what;
    }
}

std::variant<Script, ScriptError> ParseScript(std::string_view bytes) {
    const auto utf8 = Utf8Text(bytes);
    if (const auto* error = std::get_if<ScriptError>(&utf8)) return *error;
    std::string_view text = std::get<std::string>(utf8);
    Script script;
    bool ticked = false;
    bool hasOptions = false;
    int number = 0;
    while (!text.empty()) {
        // A last line without a newline is still read, and a final newline adds no empty line:
        // "a\n" is one line, "a\n\n" two.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        auto parsed = ParseLine(line);
        // Reading stops at the first wrong line.
        if (const auto* error = std::get_if<std::string>(&parsed)) return ScriptError{number, *error};
        auto& command = std::get<std::optional<Command>>(parsed);
        if (!command) continue;
        // The options are read at start-up, before the first tick.
        if (std::holds_alternative<Options>(*command)) {
            if (ticked) return ScriptError{number, "'options' after the first tick"};
            if (hasOptions) return ScriptError{number, "'options' given twice"};
            hasOptions = true;
        }
        // Set by the first tick and kept, so options on any later line is refused.
        ticked = ticked || std::holds_alternative<Tick>(*command);
        script.commands.push_back(std::move(*command));
        // lines runs parallel to commands, one line number for each kept command.
        script.lines.push_back(number);
    }
    // Counts blank and comment lines too, so it is the number of the last line read.
    script.lineCount = number;
    return script;
}

// Folds the commands in order, the last options and desktop rule winning. Clock, wait, tick and
// fail commands do not change the layout.
Layout FinalLayout(const Script& script) {
    Layout layout;
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const Command& command = script.commands[i];
        if (const auto* options = std::get_if<Options>(&command)) {
            layout.commandLine = options->commandLine;
        } else if (const auto* desktop = std::get_if<SetDesktop>(&command)) {
            layout.desktop = desktop->rule;
        } else if (const auto* monitor = std::get_if<AddMonitor>(&command)) {
            // monitorLines is kept parallel to monitors, and a clear empties both.
            layout.monitors.push_back(monitor->rect);
            layout.monitorLines.push_back(script.lines[i]);
        } else if (std::holds_alternative<ClearMonitors>(command)) {
            layout.monitors.clear();
            layout.monitorLines.clear();
        }
    }
    return layout;
}

std::string RunTick(SimulatedDesktop& desktop, const Settings& settings, WatchState& watch) {
    try {
        // An exception from the cursor watch becomes an "error ..." outcome instead of ending the
        // run.
        const TickOutcome result = CheckCursor(desktop, settings, watch);
        std::string outcome = OutcomeName(result);
        // Only a move or a hold is followed by the position the watch last recorded.
        if (result == TickOutcome::Move || result == TickOutcome::Hold) {
            outcome += ' ' + std::to_string(watch.LastPos.X) + ' ' + std::to_string(watch.LastPos.Y);
        }
        return outcome;
    } catch (const std::exception& error) {
        return std::string("error ") + error.what();
    }
}

void RunScript(const Script& script, bool printCalls, std::ostream& out) {
    SimulatedDesktop desktop;
    Settings settings;
    WatchState watch;
    // Settings are read at most once, at the first tick or at the end of a script that never
    // ticks.
    bool settingsRead = false;

    // The options are read once, before the first tick, as at start-up.
    const auto readSettings = [&] {
        settingsRead = true;
        try {
            // Reads whatever command line the desktop holds at that moment, that is, the options
            // commands played so far.
            settings = ReadOptions(desktop.GetCommandLineW());
        } catch (const std::exception& error) {
            out << "settings error " << error.what() << '\n';
            // A failed read makes RunScript return at that tick, so no outcome is printed for it
            // or for any tick after it.
            return false;
        }
        // JumpLag exactly as the program keeps it, in days, then in the
        // milliseconds a user gave.
        out << "settings CornersOnly=" << (settings.CornersOnly ? "true" : "false")
            << " JumpLag=" << Number(settings.JumpLag) << " (" << std::llround(settings.JumpLag * MsPerDay)
            << " ms)\n";
        return true;
    };

    for (const Command& command : script.commands) {
        if (const auto* options = std::get_if<Options>(&command)) {
            // Only stored here; the options are read at the first tick.
            desktop.commandLine = options->commandLine;
        } else if (const auto* monitor = std::get_if<AddMonitor>(&command)) {
            desktop.AddMonitor(monitor->rect);
        } else if (std::holds_alternative<ClearMonitors>(command)) {
            desktop.ClearMonitors();
        } else if (const auto* clock = std::get_if<SetClock>(&command)) {
            desktop.clockMs = clock->ms;
        } else if (const auto* wait = std::get_if<Wait>(&command)) {
            desktop.clockMs += wait->ms;
        } else if (const auto* fail = std::get_if<FailNext>(&command)) {
            (fail->getCursorPos ? desktop.failNextGetCursorPos : desktop.failNextGetMonitorInfoW) = true;
        } else if (const auto* tick = std::get_if<Tick>(&command)) {
            if (!settingsRead && !readSettings()) return;
            // The user's move comes before the watch looks at the cursor.
            if (tick->moveTo) desktop.cursor = *tick->moveTo;
            // Cleared so that the printed calls are this tick's alone.
            desktop.calls.clear();
            const std::string outcome = RunTick(desktop, settings, watch);
            if (printCalls) {
                for (const auto& call : desktop.calls) out << "  " << Describe(call) << '\n';
            }
            out << outcome << '\n';
            // Each tick moves the clock on by one interval, so a wait adds to that interval rather
            // than replacing it.
            desktop.clockMs += TickIntervalMs;
        }
    }
    // A script without a tick still prints its settings line, or its settings error.
    if (!settingsRead) readSettings();
}

}  // namespace murvatel::sim
