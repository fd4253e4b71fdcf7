// The desktop line: the rules it names, KWin's defaults where settings are
// left out, the line written back, and the words it refuses.
#include "sim/map/desktop_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sim/replay/script.h"

namespace murvatel::sim {
namespace {

std::variant<DesktopRule, std::string> Parsed(const std::vector<std::string_view>& words) {
    return ParseDesktopWords(words);
}

TEST(DesktopLine, NamesEachRuleWithKwinsDefaultsForWhatIsLeftOut) {
    const struct {
        std::vector<std::string_view> words;
        DesktopRule rule;
    } cases[] = {
        {{"windows"}, {DesktopKind::Windows, 100, true}},
        {{"wlroots"}, {DesktopKind::Wlroots, 100, true}},
        {{"kwin"}, {DesktopKind::Kwin, 100, true}},
        {{"kwin", "edge-barrier", "0"}, {DesktopKind::Kwin, 0, true}},
        {{"kwin", "corner-barrier", "off"}, {DesktopKind::Kwin, 100, false}},
        {{"kwin", "corner-barrier", "off", "edge-barrier", "250"}, {DesktopKind::Kwin, 250, false}},
    };
    for (const auto& c : cases) {
        const auto parsed = Parsed(c.words);
        ASSERT_TRUE(std::holds_alternative<DesktopRule>(parsed)) << c.words[0];
        EXPECT_EQ(std::get<DesktopRule>(parsed), c.rule) << c.words.size();
        // What is written reads back as the same rule.
        const std::string line = DesktopLine(c.rule);
        const auto command = ParseLine(line);
        ASSERT_TRUE(std::holds_alternative<std::optional<Command>>(command)) << line;
        const auto& read = std::get<std::optional<Command>>(command);
        ASSERT_TRUE(read && std::holds_alternative<SetDesktop>(*read)) << line;
        EXPECT_EQ(std::get<SetDesktop>(*read).rule, c.rule) << line;
    }
    EXPECT_EQ(DesktopLine({DesktopKind::Kwin, 0, false}), "desktop kwin edge-barrier 0 corner-barrier off");
}

TEST(DesktopLine, RefusesWhatIsNotARuleOrASetting) {
    const std::vector<std::string_view> cases[] = {
        {},
        {"gnome"},
        {"wlroots", "edge-barrier", "0"},
        {"kwin", "edge-barrier"},
        {"kwin", "edge-barrier", "-1"},
        {"kwin", "edge-barrier", "1.5"},
        {"kwin", "edge-barrier", "99999999999"},
        {"kwin", "corner-barrier", "yes"},
        {"kwin", "edge-barrier", "5", "edge-barrier", "6"},
        {"kwin", "barrier", "5"},
    };
    for (const auto& words : cases) {
        EXPECT_TRUE(std::holds_alternative<std::string>(Parsed(words))) << words.size();
    }
}

}  // namespace
}  // namespace murvatel::sim
