// Which compositor decides where a pushed cursor goes, and the script line
// that names it: "desktop windows", "desktop kwin [edge-barrier N]
// [corner-barrier on|off]" or "desktop wlroots".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace murvatel::sim {

// Which compositor decides where a pushed cursor goes, and its settings.
enum class DesktopKind { Windows, Kwin, Wlroots };
struct DesktopRule {
    DesktopKind kind = DesktopKind::Windows;
    int edgeBarrier = 100;      // KWin's [EdgeBarrier] EdgeBarrier, px of push; 0 for none
    bool cornerBarrier = true;  // KWin's [EdgeBarrier] CornerBarrier
    friend bool operator==(const DesktopRule&, const DesktopRule&) = default;
};

// The script line that gives the rule, without its newline: "desktop
// windows", "desktop wlroots", or "desktop kwin edge-barrier N
// corner-barrier on|off" with both settings written out.
std::string DesktopLine(const DesktopRule& rule);

// Reads the words that follow "desktop" on such a line: the rule, with
// KWin's defaults for the settings left out, or why the words are wrong.
std::variant<DesktopRule, std::string> ParseDesktopWords(std::span<const std::string_view> words);

}  // namespace murvatel::sim
