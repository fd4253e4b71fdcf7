/*
 * Turns a DesktopRule into its script line and reads one back. DesktopLine writes both KWin
 * settings out, so the words after "desktop" in its output parse to an equal rule.
 * ParseDesktopWords returns either the rule or the message for the first fault it meets.
 */
#include "sim/map/desktop_rule.h"

#include <charconv>

#include "sim/quote.h"

namespace murvatel::sim {

std::string DesktopLine(const DesktopRule& rule) {
    switch (rule.kind) {
        case DesktopKind::Windows: return "desktop windows";
        case DesktopKind::Wlroots: return "desktop wlroots";
        case DesktopKind::Kwin:
            return "desktop kwin edge-barrier " + std::to_string(rule.edgeBarrier) + " corner-barrier " +
                   (rule.cornerBarrier ? "on" : "off");
    }
    // Reached only for a kind outside the three enumerators, giving an empty line.
    return {};
}

std::variant<DesktopRule, std::string> ParseDesktopWords(std::span<const std::string_view> words) {
    constexpr const char* kinds = "'desktop' takes windows, kwin or wlroots";
    if (words.empty()) return kinds;
    DesktopRule rule;
    if (words[0] == "windows" || words[0] == "wlroots") {
        // Windows and wlroots carry no settings, so any extra word is an error.
        if (words.size() > 1) return "'desktop " + std::string(words[0]) + "' takes no settings";
        rule.kind = words[0] == "windows" ? DesktopKind::Windows : DesktopKind::Wlroots;
        return rule;
    }
    if (words[0] != "kwin") return std::string(kinds) + ", not '" + Shortened(words[0]) + "'";
    rule.kind = DesktopKind::Kwin;
    bool edgeGiven = false;
    bool cornerGiven = false;
    // Words come in setting/value pairs, in either order; a setting left out keeps the header's
    // default, so "kwin corner-barrier off" keeps edge-barrier 100.
    for (std::size_t i = 1; i < words.size(); i += 2) {
        const std::string_view setting = words[i];
        const bool edge = setting == "edge-barrier";
        if (!edge && setting != "corner-barrier") {
            return "'desktop kwin' takes edge-barrier N and corner-barrier on|off, not '" + Shortened(setting) + "'";
        }
        if (edge ? edgeGiven : cornerGiven) return "'" + std::string(setting) + "' given twice";
        (edge ? edgeGiven : cornerGiven) = true;
        // A setting as the last word has no value to read.
        if (i + 1 == words.size()) {
            return "'" + std::string(setting) + "' takes " + (edge ? "a number of pixels" : "on or off");
        }
        const std::string_view value = words[i + 1];
        if (edge) {
            int px = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), px);
            // The whole word must parse: "12px" stops early, "-5" parses but is negative, and a
            // number past int's range reports an error.
            if (error != std::errc() || end != value.data() + value.size() || px < 0) {
                return "'edge-barrier' takes a whole number of pixels from 0, not '" + Shortened(value) + "'";
            }
            rule.edgeBarrier = px;
        } else {
            if (value != "on" && value != "off") {
                return "'corner-barrier' takes on or off, not '" + Shortened(value) + "'";
            }
            rule.cornerBarrier = value == "on";
        }
    }
    return rule;
}

}  // namespace murvatel::sim
