// Feeds arbitrary text to the replay tool's script reader. A bad script is
// refused with the number of one of its lines, a script is accepted only when
// each of its lines is blank, a comment or a command with a known word (after
// any spaces and tabs that indent it), and an accepted script runs to its
// end; nothing crashes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "sim/replay/script.h"

namespace {

constexpr std::string_view Words[] = {"options", "monitor", "clear", "clock", "wait", "tick", "fail", "desktop"};

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "script reader: %s\n", what);
    std::abort();
}

// The line without the spaces and tabs that may stand before its first word.
std::string_view Indented(std::string_view line) { return line.substr(std::min(line.find_first_not_of(" \t"), line.size())); }

bool BlankOrComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || Indented(line).starts_with('#');
}

bool StartsWithWord(std::string_view line) {
    return std::any_of(std::begin(Words), std::end(Words), [line](std::string_view word) {
        return line.starts_with(word) && (line.size() == word.size() || line[word.size()] == ' ' ||
                                          line[word.size()] == '\t' || line[word.size()] == '\r');
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Text in UTF-16 after its byte order mark is only run, as its lines are
    // not the bytes' lines; in UTF-8 every byte order mark is a blank.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    std::string blanked(bytes);
    for (auto at = blanked.find("\xEF\xBB\xBF"); at != std::string::npos; at = blanked.find("\xEF\xBB\xBF", at)) {
        blanked.replace(at, 3, " ");
    }
    const std::string_view text = blanked;
    int lines = 0;
    bool onlyKnownWords = true;
    for (std::string_view rest = text; !rest.empty(); ++lines) {
        const auto end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        onlyKnownWords = onlyKnownWords && (BlankOrComment(line) || StartsWithWord(Indented(line)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    const auto parsed = murvatel::sim::ParseScript(bytes);
    if (const auto* error = std::get_if<murvatel::sim::ScriptError>(&parsed)) {
        Require(error->line >= 1 && (utf16 || error->line <= lines), "refused with a line number outside the script");
        Require(!error->what.empty(), "refused without a reason");
        return 0;
    }
    Require(utf16 || onlyKnownWords, "accepted a line that is no command");
    std::ostringstream out;
    murvatel::sim::RunScript(std::get<murvatel::sim::Script>(parsed), size % 2 == 1, out);
    return 0;
}
