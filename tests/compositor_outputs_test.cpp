/*
 * Tests the readers of the compositors' tool output and KDE's settings. KscreenOutputs,
 * SwayOutputs and HyprlandOutputs each turn JSON text into monitor rectangles or a one-line
 * reason, and KwinRule turns kwinrc text into a DesktopRule. Builders print one output in each
 * tool's form, and Config wraps kscreen outputs into a whole configuration. Each table case
 * compares the whole result, or the exact reason, under a SCOPED_TRACE that names it. Rectangles
 * are left, top, right, bottom, with the right and bottom edges just past the last pixel.
 */
#include "sim/this_desktop/compositor_outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvatel::sim {
namespace {

// One output as kscreen-doctor -j prints it: its current mode "2" of W x H
// listed after a larger mode "1" that is not current.
std::string Kscreen(const std::string& name, bool enabled, long long x, long long y, const std::string& scale,
                    int rotation, int priority, int w, int h) {
    // Neither the top-level "size" nor mode "1" matches the expected rectangles. A reader that
    // took either of them, rather than the mode named by currentModeId, fails these cases.
    return R"({"clones": [], "connected": true, "currentModeId": "2", "enabled": )" +
           std::string(enabled ? "true" : "false") +
           R"(, "followPreferredMode": false, "icon": "", "id": 1, "modes": [{"id": "1", "name": "3840x2160@60",)"
           R"( "refreshRate": 60, "size": {"height": 2160, "width": 3840}}, {"id": "2", "name": "mode",)"
           R"( "refreshRate": 59.951, "size": {"height": )" +
           std::to_string(h) + R"(, "width": )" + std::to_string(w) + R"(}}], "name": ")" + name +
           R"(", "pos": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
           R"(}, "preferredModes": ["1"], "priority": )" + std::to_string(priority) +
           R"(, "replicationSource": 0, "rotation": )" + std::to_string(rotation) + R"(, "scale": )" + scale +
           R"(, "size": {"height": 1080, "width": 1920}, "sizeMM": {"height": 340, "width": 600}, "type": 14})";
}

// Joins the outputs with ",\n" inside "outputs". The surrounding "features", "screen" and tablet
// fields are ones the reader has to pass over.
std::string Config(const std::vector<std::string>& outputs) {
    std::string list;
    for (const auto& output : outputs) list += (list.empty() ? "" : ",\n") + output;
    return "{\n\"features\": 63, \"outputs\": [\n" + list +
           "\n], \"screen\": {\"currentSize\": {\"height\": 2160, \"width\": 5760}, \"id\": 0,"
           " \"maxActiveOutputsCount\": 0, \"maxSize\": {\"height\": 64000, \"width\": 64000},"
           " \"minSize\": {\"height\": 0, \"width\": 0}}, \"tabletModeAvailable\": false, \"tabletModeEngaged\": "
           "false\n}\n";
}

struct Case {
    const char* name;
    std::string json;
    std::vector<MonitorRect> monitors;  // worked out by hand from the modes, scales and rotations
};

// HDMI-A-1 has priority 1, so it comes first at {1920, 0, 3000, 1920}, then DP-1 and DP-2 in the
// order listed. eDP-1 is disabled and is left out.
const Case KscreenCases[] = {
    {"125 %, a portrait turned left as primary, one disabled, 150 % turned right",
     Config({Kscreen("DP-1", true, 0, 0, "1.25", 1, 2, 2400, 1350),
             Kscreen("eDP-1", false, 0, 0, "1", 1, 0, 1920, 1080),
             Kscreen("HDMI-A-1", true, 1920, 0, "1", 2, 1, 1920, 1080),
             Kscreen("DP-2", true, 3000, 0, "1.5", 8, 3, 2560, 1440)}),
     // 2400 x 1350 / 1.25 = 1920 x 1080; 1920 x 1080 turned is 1080 x 1920;
     // 2560 x 1440 turned is 1440 x 2560, / 1.5 = 960 x 1706.67, so 1707.
     {{1920, 0, 3000, 1920}, {0, 0, 1920, 1080}, {3000, 0, 3960, 1707}}},
    {"a half pixel rounds up: 1025 x 769 at 200 % is 512.5 x 384.5",
     Config({Kscreen("DP-1", true, -513, -385, "2", 1, 1, 1025, 769)}),
     {{-513, -385, 0, 0}}},
    {"an older libkscreen marks the primary instead of a priority",
     Config(
         {Kscreen("DP-1", true, 0, 0, "1", 1, 0, 1920, 1080),
          R"({"name": "DP-2", "enabled": true, "primary": true, "pos": {"x": 1920, "y": 0}, "scale": 1, "rotation": 1,)"
          R"( "currentModeId": "77", "modes": [{"id": "77", "size": {"width": 1280, "height": 1024}}]})"}),
     {{1920, 0, 3200, 1024}, {0, 0, 1920, 1080}}},
    {"every output disabled", Config({Kscreen("DP-1", false, 0, 0, "1", 1, 0, 1920, 1080)}), {}},
};

TEST(KscreenOutputs, Cases) {
    for (const Case& c : KscreenCases) {
        SCOPED_TRACE(c.name);
        const auto read = KscreenOutputs(c.json);
        ASSERT_TRUE(std::holds_alternative<std::vector<MonitorRect>>(read)) << std::get<std::string>(read);
        EXPECT_EQ(std::get<std::vector<MonitorRect>>(read), c.monitors);
    }
}

// Values 2, 8, 32 and 128 expect 900 x 1600, and every other value keeps 1600 x 900. The reader
// must therefore see a quarter turn in both the plain and the flipped values.
TEST(KscreenOutputs, RotationsThatTurnAQuarterSwapTheSides) {
    // libkscreen's None, Left, Inverted, Right and their flipped forms.
    const struct {
        int rotation;
        MonitorRect rect;
    } rotations[] = {
        {1, {0, 0, 1600, 900}},  {2, {0, 0, 900, 1600}},  {4, {0, 0, 1600, 900}},  {8, {0, 0, 900, 1600}},
        {16, {0, 0, 1600, 900}}, {32, {0, 0, 900, 1600}}, {64, {0, 0, 1600, 900}}, {128, {0, 0, 900, 1600}},
    };
    for (const auto& r : rotations) {
        SCOPED_TRACE(r.rotation);
        const auto read = KscreenOutputs(Config({Kscreen("DP-1", true, 0, 0, "1", r.rotation, 1, 1600, 900)}));
        ASSERT_TRUE(std::holds_alternative<std::vector<MonitorRect>>(read)) << std::get<std::string>(read);
        EXPECT_EQ(std::get<std::vector<MonitorRect>>(read), std::vector<MonitorRect>{r.rect});
    }
}

struct RefusedCase {
    const char* name;
    std::string json;
    const char* error;
};

// 4294967296 is 2^32, one past what 32 bits hold. 2147483000 fits, but 2147483000 + 1920 =
// 2147484920 passes 2^31 - 1, so the right edge is refused. The 200-byte cut ends the text
// mid-object.
const RefusedCase KscreenRefused[] = {
    {"a message instead of JSON", "kscreen-doctor: could not connect to the display\n", "not JSON"},
    {"cut short", Config({Kscreen("DP-1", true, 0, 0, "1", 1, 1, 1920, 1080)}).substr(0, 200), "not JSON"},
    {"no outputs", "{\"screen\": {}}", "the configuration has no \"outputs\""},
    {"a list", "[]", "the configuration is not an object"},
    {"no current mode",
     R"({"outputs": [{"name": "DP-1", "enabled": true, "pos": {"x": 0, "y": 0}, "scale": 1, "rotation": 1,)"
     R"( "currentModeId": "", "modes": [{"id": "1", "size": {"width": 1920, "height": 1080}}]}]})",
     "the output DP-1 has no mode of its \"currentModeId\""},
    {"a scale of 0", Config({Kscreen("DP-1", true, 0, 0, "0", 1, 1, 1920, 1080)}),
     "the output DP-1's \"scale\" is not a number above 0"},
    {"a place beyond 32 bits", Config({Kscreen("DP-1", true, 4294967296, 0, "1", 1, 1, 1920, 1080)}),
     "the output DP-1's \"pos\"'s \"x\" is not a whole number of 32 bits"},
    {"reaching beyond 2^31", Config({Kscreen("DP-1", true, 2147483000, 0, "1", 1, 1, 1920, 1080)}),
     "the output DP-1 reaches beyond 2^31"},
    {"a mode of no size", Config({Kscreen("DP-1", true, 0, 0, "1", 1, 1, 0, 1080)}), "the output DP-1 has no size"},
};

// The reasons are compared word for word, because ReadMonitorsFrom puts them after its own "cannot
// read ..." line.
TEST(KscreenOutputs, Refused) {
    for (const RefusedCase& c : KscreenRefused) {
        SCOPED_TRACE(c.name);
        const auto read = KscreenOutputs(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.error);
    }
}

// One output as swaymsg -t get_outputs -r prints it.
std::string Sway(const std::string& name, bool active, int x, int y, int w, int h, const std::string& transform) {
    // "rect" is the only place and size the expected results use. current_mode, modes and scale
    // 1.25 all disagree with it, so the reader must take rect as it stands.
    return R"({"id": 3, "type": "output", "orientation": "none", "percent": 0.5, "urgent": false, "marks": [],)"
           R"( "layout": "output", "border": "none", "current_border_width": 0, "rect": {"x": )" +
           std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "width": )" + std::to_string(w) +
           R"(, "height": )" + std::to_string(h) + R"(}, "name": ")" + name +
           R"(", "primary": false, "make": "Dell Inc.", "model": "DELL U2720Q", "serial": "ABC",)"
           R"( "modes": [{"width": 3840, "height": 2160, "refresh": 59997}], "non_desktop": false, "active": )" +
           (active ? "true" : "false") +
           R"(, "dpms": true, "power": true, "scale": 1.25, "scale_filter": "linear",)"
           R"( "transform": ")" +
           transform +
           R"(", "adaptive_sync_status": "disabled", "current_workspace": "1",)"
           R"( "current_mode": {"width": 1920, "height": 1080, "refresh": 60000}, "max_render_time": 0,)"
           R"( "focused": false, "subpixel_hinting": "unknown"})";
}

// DP-1's rect already has its turned size, 1080 x 1920, giving 1536 + 1080 = 2616 and -200 + 1920
// = 1720. Its "90" transform is not applied again, and the inactive HDMI-A-1 is dropped.
TEST(SwayOutputs, ActiveOutputsAtTheirLogicalRectanglesInTheOrderListed) {
    const std::string json = "[\n" + Sway("eDP-1", true, 0, 0, 1536, 864, "normal") + ",\n" +
                             Sway("HDMI-A-1", false, 0, 0, 0, 0, "normal") + ",\n" +
                             Sway("DP-1", true, 1536, -200, 1080, 1920, "90") + "\n]\n";
    const auto read = SwayOutputs(json);
    ASSERT_TRUE(std::holds_alternative<std::vector<MonitorRect>>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<std::vector<MonitorRect>>(read),
              (std::vector<MonitorRect>{{0, 0, 1536, 864}, {1536, -200, 2616, 1720}}));
}

const RefusedCase SwayRefused[] = {
    {"a message instead of JSON", "Unable to retrieve socket path\n", "not JSON"},
    {"an object", "{\"success\": false}", "not a list of outputs"},
    {"no rect", R"([{"name": "DP-1", "active": true}])", "the output DP-1 has no \"rect\""},
    {"a rect of no size", "[" + Sway("DP-1", true, 0, 0, 0, 1080, "normal") + "]", "the output DP-1 has no size"},
};

TEST(SwayOutputs, Refused) {
    for (const RefusedCase& c : SwayRefused) {
        SCOPED_TRACE(c.name);
        const auto read = SwayOutputs(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.error);
    }
}

// One monitor as hyprctl monitors -j prints it: its mode W x H in pixels.
std::string Hyprland(const std::string& name, int x, int y, int w, int h, const std::string& scale, int transform,
                     bool disabled = false, const std::string& mirrorOf = "none") {
    // Unlike sway's rect, width and height here are mode pixels, which the reader turns and
    // divides by scale. A "disabled" of true, or a mirrorOf other than "none", marks a monitor
    // left out.
    return R"({"id": 0, "name": ")" + name + R"(", "description": "Dell Inc. DELL U2720Q", "make": "Dell Inc.",)"
           R"( "model": "DELL U2720Q", "serial": "ABC", "width": )" + std::to_string(w) + R"(, "height": )" +
           std::to_string(h) + R"(, "physicalWidth": 600, "physicalHeight": 340, "refreshRate": 59.99700,)"
           R"( "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
           R"(, "activeWorkspace": {"id": 1, "name": "1"}, "specialWorkspace": {"id": 0, "name": ""},)"
           R"( "reserved": [0, 30, 0, 0], "scale": )" + scale + R"(, "transform": )" + std::to_string(transform) +
           R"(, "focused": true, "dpmsStatus": true, "vrr": false, "solitary": "0", "activelyTearing": false,)"
           R"( "directScanoutTo": "0", "disabled": )" + (disabled ? "true" : "false") +
           R"(, "currentFormat": "XRGB8888", "mirrorOf": ")" + mirrorOf +
           R"(", "availableModes": ["3840x2160@60.00Hz", "1920x1080@60.00Hz"]})";
}

TEST(HyprlandOutputs, MonitorsInUseAtTheirLogicalPlacesInTheOrderListed) {
    const std::string json = "[" + Hyprland("DP-1", 0, 0, 2400, 1350, "1.25", 0) + ",\n" +
                             Hyprland("DP-2", 1920, 0, 1920, 1080, "1.00", 1) + ",\n" +
                             Hyprland("DP-3", 3000, 0, 2560, 1440, "1.50", 7) + ",\n" +
                             Hyprland("HDMI-A-1", 0, 0, 1920, 1080, "1.00", 0, true) + ",\n" +
                             Hyprland("eDP-1", 0, 0, 1920, 1080, "1.00", 0, false, "0") + "]";
    // 2400 x 1350 / 1.25 = 1920 x 1080; transform 1 turns DP-2 to 1080 x
    // 1920; 7 (flipped, 270) turns DP-3 to 1440 x 2560, / 1.5 = 960 x
    // 1706.67, so 1707; HDMI-A-1 disabled and eDP-1, a mirror, left out.
    const auto read = HyprlandOutputs(json);
    ASSERT_TRUE(std::holds_alternative<std::vector<MonitorRect>>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<std::vector<MonitorRect>>(read),
              (std::vector<MonitorRect>{{0, 0, 1920, 1080}, {1920, 0, 3000, 1920}, {3000, 0, 3960, 1707}}));
}

TEST(HyprlandOutputs, Refused) {
    const RefusedCase refused[] = {
        {"a message instead of JSON", "HYPRLAND_INSTANCE_SIGNATURE not set! (is hyprland running?)\n", "not JSON"},
        {"an object", "{}", "not a list of monitors"},
        {"no transform", R"([{"name": "DP-1", "x": 0, "y": 0, "width": 1920, "height": 1080, "scale": 1}])",
         "the output DP-1 has no \"transform\""},
    };
    for (const RefusedCase& c : refused) {
        SCOPED_TRACE(c.name);
        const auto read = HyprlandOutputs(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), c.error);
    }
}

// Only keys inside an [EdgeBarrier] group count, and a later group of that name adds to the
// earlier one, where the last value wins. Spaces and a trailing \r are trimmed. An unreadable
// EdgeBarrier keeps KWin's default of 100, a negative one becomes 0, and CornerBarrier turns off
// only for words such as false, Off or 0. The final case's "CornerBarrier=0" has no line end and
// is still read.
TEST(KwinRule, BarriersFromTheEdgeBarrierGroup) {
    const struct {
        const char* name;
        const char* kwinrc;
        int edge;
        bool corner;
    } cases[] = {
        {"no file: KWin's defaults", "", 100, true},
        {"both off", "[EdgeBarrier]\nCornerBarrier=false\nEdgeBarrier=0\n", 0, false},
        {"the keys of another group", "[Other]\nEdgeBarrier=0\nCornerBarrier=false\n[EdgeBarrier]\n", 100, true},
        {"the group after another, spaces and a line end of Windows",
         "[Windows]\nBorderSnapZone=10\n\n[EdgeBarrier]\r\n EdgeBarrier = 250 \r\nCornerBarrier = Off\r\n", 250, false},
        {"a value KWin cannot read keeps the default", "[EdgeBarrier]\nEdgeBarrier=wide\n", 100, true},
        {"below 0 holds nothing", "[EdgeBarrier]\nEdgeBarrier=-5\n", 0, true},
        {"only a negative word turns the corner barrier off", "[EdgeBarrier]\nCornerBarrier=maybe\n", 100, true},
        {"the last of a key given twice", "[EdgeBarrier]\nEdgeBarrier=5\n[EdgeBarrier]\nEdgeBarrier=7\nCornerBarrier=0",
         7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is always Kwin here; only the edge width and the corner flag vary between the
        // cases.
        EXPECT_EQ(KwinRule(c.kwinrc), (DesktopRule{DesktopKind::Kwin, c.edge, c.corner}));
    }
}

}  // namespace
}  // namespace murvatel::sim
