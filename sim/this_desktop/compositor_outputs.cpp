/*
 * Turns the JSON printed by kscreen-doctor, swaymsg and hyprctl into monitor rectangles, and turns
 * kwinrc text into KWin's barrier rule. Each reader checks the JSON as it walks it and throws a
 * Failure whose text names the output and member at fault. Outputs catches that Failure and
 * returns its text in place of the list. The helpers Member, Int32, Scale, Placed and Logical are
 * shared, so every source is checked against the same 32-bit ranges and size rules.
 */
#include "sim/this_desktop/compositor_outputs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace murvatel::sim {
namespace {

using nlohmann::json;

// Failure is thrown by Fail and caught only in Outputs, where its text becomes the string
// alternative of the result.
struct Failure {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw Failure{what}; }

json Parsed(std::string_view text) {
    // Parsing without exceptions yields a discarded value on bad text, which is then turned into
    // the "not JSON" failure.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) Fail("not JSON");
    return value;
}

// The member of an object, which must be there.
const json& Member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) Fail(where + " is not an object");
    const auto found = object.find(key);
    if (found == object.end()) Fail(where + " has no \"" + key + "\"");
    return *found;
}

std::int32_t Int32(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    // Only JSON integers pass this check; a float such as 1.5 fails. An unsigned 3000000000 fails
    // as too large, while -5 fits.
    const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                      : value.is_number_integer()
                          ? value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX
                          : false;
    if (!fits) Fail(where + "'s \"" + key + "\" is not a whole number of 32 bits");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

// Whether the member is there and true.
bool IsTrue(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

MonitorRect Placed(std::int32_t x, std::int32_t y, std::int64_t width, std::int64_t height, const std::string& where) {
    // Width and height are 64-bit so that Logical can pass INT32_MAX + 1 and have it refused by
    // the range check below.
    if (width < 1 || height < 1) Fail(where + " has no size");
    // The sums are computed in 64 bits: x = 2147483000 with width 1000 gives more than INT32_MAX,
    // so it fails.
    if (x + width > INT32_MAX || y + height > INT32_MAX) Fail(where + " reaches beyond 2^31");
    // The rectangle's right and bottom edges are stored as x + width and y + height.
    return {x, y, static_cast<std::int32_t>(x + width), static_cast<std::int32_t>(y + height)};
}

double Scale(const json& output, const std::string& where) {
    const json& scale = Member(output, "scale", where);
    // Zero, negative and non-numeric scales are all refused before any division happens.
    if (!scale.is_number() || !(scale.get<double>() > 0) || !std::isfinite(scale.get<double>())) {
        Fail(where + "'s \"scale\" is not a number above 0");
    }
    return scale.get<double>();
}

// The output at x, y whose mode of width by height pixels, turned a quarter
// or not, is divided by the scale: rounded to the nearest pixel, a half up,
// as KWin and Hyprland round it.
MonitorRect Logical(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool quarterTurn,
                    double scale, const std::string& where) {
    if (quarterTurn) std::swap(width, height);
    const auto divided = [&](std::int32_t length) {
        // The length is rounded half up by adding 0.5 and flooring. For example, 2560 at scale 1.5
        // is 1706.67, which gives 1707; 3 at scale 2 is 1.5, which gives 2.
        const double pixels = std::floor(length / scale + 0.5);
        // A result of INT32_MAX or more, including infinity from a tiny scale, becomes INT32_MAX +
        // 1, so Placed reports that it reaches beyond 2^31.
        return pixels < INT32_MAX ? static_cast<std::int64_t>(pixels) : std::int64_t{INT32_MAX} + 1;
    };
    return Placed(x, y, divided(width), divided(height), where);
}

std::string OutputName(const json& output, std::size_t index) {
    // An output without a string name is called by its 1-based position, so the third unnamed
    // output is "output 3".
    const auto name = output.is_object() ? output.find("name") : output.end();
    if (output.is_object() && name != output.end() && name->is_string())
        return "the output " + name->get<std::string>();
    return "output " + std::to_string(index + 1);
}

// libkscreen's rotations that turn the picture a quarter: left, right and
// their flipped forms.
constexpr int Left = 2;
constexpr int Right = 8;
constexpr int Flipped90 = 32;
constexpr int Flipped270 = 128;

std::vector<MonitorRect> Kscreen(const json& config) {
    const json& outputs = Member(config, "outputs", "the configuration");
    if (!outputs.is_array()) Fail("its \"outputs\" is not a list");
    std::vector<MonitorRect> primaryFirst;
    std::size_t primaries = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const json& output = outputs[i];
        const std::string where = OutputName(output, i);
        if (!output.is_object()) Fail(where + " is not an object");
        // An output whose "enabled" member is missing or not true is skipped without being checked
        // further.
        if (!IsTrue(output, "enabled")) continue;
        const json& pos = Member(output, "pos", where);
        const std::int32_t x = Int32(pos, "x", where + "'s \"pos\"");
        const std::int32_t y = Int32(pos, "y", where + "'s \"pos\"");
        const double scale = Scale(output, where);
        const json& current = Member(output, "currentModeId", where);
        const json& modes = Member(output, "modes", where);
        if (!modes.is_array()) Fail(where + "'s \"modes\" is not a list");
        // Mode ids are compared as JSON values, so the string "1" does not match the number 1.
        const auto mode = std::find_if(modes.begin(), modes.end(), [&](const json& m) {
            return m.is_object() && m.contains("id") && m.at("id") == current;
        });
        if (mode == modes.end()) Fail(where + " has no mode of its \"currentModeId\"");
        const json& size = Member(*mode, "size", where + "'s current mode");
        // Only rotations 2, 8, 32 and 128 swap width and height; every other value leaves the
        // mode's size as it is.
        const std::int32_t turn = Int32(output, "rotation", where);
        const MonitorRect rect =
            Logical(x, y, Int32(size, "width", where + "'s current mode"), Int32(size, "height", where + "'s current mode"),
                    turn == Left || turn == Right || turn == Flipped90 || turn == Flipped270, scale, where);
        // libkscreen 5.27 and later number the outputs by priority, 1 the
        // primary; earlier ones mark it primary.
        const auto priority = output.find("priority");
        const bool primary =
            IsTrue(output, "primary") || (priority != output.end() && priority->is_number_integer() && *priority == 1);
        // Primaries are inserted at the front in listed order and the others are appended. For
        // example, outputs A, B (primary), C come out as B, A, C.
        primaryFirst.insert(
            primaryFirst.begin() + static_cast<std::ptrdiff_t>(primary ? primaries++ : primaryFirst.size()), rect);
    }
    return primaryFirst;
}

std::vector<MonitorRect> Sway(const json& outputs) {
    if (!outputs.is_array()) Fail("not a list of outputs");
    std::vector<MonitorRect> monitors;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const json& output = outputs[i];
        const std::string where = OutputName(output, i);
        if (!output.is_object()) Fail(where + " is not an object");
        // An output whose "active" member is missing or not true is skipped.
        if (!IsTrue(output, "active")) continue;
        const json& rect = Member(output, "rect", where);
        const std::string whereRect = where + "'s \"rect\"";
        // sway's rect is used as given, with no scale or rotation applied.
        monitors.push_back(Placed(Int32(rect, "x", whereRect), Int32(rect, "y", whereRect),
                                  Int32(rect, "width", whereRect), Int32(rect, "height", whereRect), where));
    }
    return monitors;
}

std::vector<MonitorRect> Hyprland(const json& monitors) {
    if (!monitors.is_array()) Fail("not a list of monitors");
    std::vector<MonitorRect> rects;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const json& monitor = monitors[i];
        const std::string where = OutputName(monitor, i);
        if (!monitor.is_object()) Fail(where + " is not an object");
        // A mirror shows another monitor's picture and has no place of its own.
        const auto mirror = monitor.find("mirrorOf");
        // Any "mirrorOf" other than the string "none", including a value that is not a string,
        // marks the monitor as a mirror and skips it.
        if (IsTrue(monitor, "disabled") || (mirror != monitor.end() && *mirror != "none")) continue;
        // Transforms 1 and 3 turn a quarter, 5 and 7 flip as well.
        const std::int32_t transform = Int32(monitor, "transform", where);
        // Odd transforms (1, 3, 5 and 7) swap width and height before the size is divided by the
        // scale.
        rects.push_back(Logical(Int32(monitor, "x", where), Int32(monitor, "y", where), Int32(monitor, "width", where),
                                Int32(monitor, "height", where), transform % 2 == 1, Scale(monitor, where), where));
    }
    return rects;
}

template <typename Read>
std::variant<std::vector<MonitorRect>, std::string> Outputs(std::string_view text, Read read) {
    try {
        // Only a Failure is turned into the message; the reader's result is returned as the list.
        return read(Parsed(text));
    } catch (const Failure& failure) {
        return failure.what;
    }
}

std::string_view Trimmed(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    // Leading and trailing spaces, tabs and carriage returns are removed: "  a b \r" becomes "a
    // b", and a line of blanks becomes empty.
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
    // OR-ing with 0x20 lowercases ASCII letters, so "Off" matches "off"; strings of different
    // lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

}  // namespace

std::variant<std::vector<MonitorRect>, std::string> KscreenOutputs(std::string_view json) {
    return Outputs(json, Kscreen);
}

std::variant<std::vector<MonitorRect>, std::string> SwayOutputs(std::string_view json) { return Outputs(json, Sway); }

std::variant<std::vector<MonitorRect>, std::string> HyprlandOutputs(std::string_view json) {
    return Outputs(json, Hyprland);
}

DesktopRule KwinRule(std::string_view kwinrc) {
    // Keys that are not found, or whose values are not read, keep the values this KWin rule starts
    // with.
    DesktopRule rule{DesktopKind::Kwin};
    bool inGroup = false;
    while (!kwinrc.empty()) {
        const auto end = kwinrc.find('\n');
        const std::string_view line = Trimmed(kwinrc.substr(0, end));
        // The line and its newline are dropped from the text; a last line without a newline takes
        // the rest of the text.
        kwinrc.remove_prefix(end == std::string_view::npos ? kwinrc.size() : end + 1);
        if (line.starts_with('[')) {
            // Any other group header ends the [EdgeBarrier] group, and the group can begin again
            // later in the text.
            inGroup = line == "[EdgeBarrier]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "EdgeBarrier") {
            int px = 0;
            // The whole value must be an integer: "12px" or an empty value is ignored. A later
            // valid line overrides an earlier one, and "-5" gives 0.
            const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), px);
            // A barrier below 0 holds nothing, as 0 does.
            if (error == std::errc() && at == value.data() + value.size()) rule.edgeBarrier = std::max(px, 0);
        } else if (key == "CornerBarrier") {
            // KConfig reads a flag as off only when it says so.
            rule.cornerBarrier =
                !(SameLetters(value, "false") || SameLetters(value, "no") || SameLetters(value, "off") || value == "0");
        }
    }
    return rule;
}

}  // namespace murvatel::sim
