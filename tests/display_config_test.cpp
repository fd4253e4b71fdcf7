#include "sim/this_desktop/display_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvatel::sim {
namespace {

// Pieces of the answer of GetCurrentState, a((ssss)a(siiddada{sv})a{sv})
// then a(iiduba(ssss)a{sv}) and a{sv}, as gdbus prints them.
std::string Names(const std::string& connector) {
    return "('" + connector + "', 'MetaVendor', 'MetaVirtualMonitor', '0x0000')";
}

// A monitor whose current mode is W x H, listed after a preferred mode
// that is not current.
std::string Monitor(const std::string& connector, int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    return "(" + Names(connector) +
           ", [('4096x2160@60.000', 4096, 2160, 60.0, 1.0, [1.0, 2.0], {'is-current': <false>, 'is-preferred': <true>}), ('" +
           size + "@59.951', " + std::to_string(w) + ", " + std::to_string(h) +
           ", 59.950550079345703, 1.0, [1.0, 1.25, 1.5], {'is-current': <true>})], {'is-builtin': <false>, "
           "'display-name': <'Virtual'>})";
}

std::string Logical(int x, int y, const std::string& scale, int transform, bool primary,
                    const std::vector<std::string>& connectors) {
    std::string names;
    for (const auto& connector : connectors) names += (names.empty() ? "" : ", ") + Names(connector);
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + scale + ", uint32 " + std::to_string(transform) +
           ", " + (primary ? "true" : "false") + ", [" + names + "], @a{sv} {})";
}

std::string State(const std::vector<std::string>& monitors, const std::vector<std::string>& logicals,
                  const std::string& properties = "{'layout-mode': <uint32 1>, 'supports-changing-layout-mode': <true>}") {
    std::string m;
    for (const auto& monitor : monitors) m += (m.empty() ? "" : ", ") + monitor;
    std::string l;
    for (const auto& logical : logicals) l += (l.empty() ? "" : ", ") + logical;
    return "(uint32 3, [" + m + "], [" + l + "], " + properties + ")\n";
}

struct StateCase {
    const char* name;
    std::string text;
    std::vector<MonitorRect> monitors;  // worked out by hand from the sizes, scales and transforms
};

const StateCase Cases[] = {
    {"one monitor", State({Monitor("Meta-0", 1920, 1080)}, {Logical(0, 0, "1.0", 0, true, {"Meta-0"})}),
     {{0, 0, 1920, 1080}}},
    {"two monitors, the primary second: listed first",
     State({Monitor("Meta-0", 1920, 1080), Monitor("Meta-1", 2560, 1440)},
           {Logical(0, 0, "1.0", 0, false, {"Meta-0"}), Logical(1920, 0, "1.0", 0, true, {"Meta-1"})}),
     {{1920, 0, 4480, 1440}, {0, 0, 1920, 1080}}},
    {"125 % in the logical layout: 2560 x 1440 is 2048 x 1152",
     State({Monitor("Meta-0", 2560, 1440), Monitor("Meta-1", 1920, 1080)},
           {Logical(0, 0, "1.25", 0, true, {"Meta-0"}), Logical(2048, 0, "1.0", 0, false, {"Meta-1"})}),
     {{0, 0, 2048, 1152}, {2048, 0, 3968, 1080}}},
    {"160 % as Mutter keeps it (a float), turned 270 degrees: 1600 x 2560 is 1000 x 1600",
     State({Monitor("Meta-0", 2560, 1600)}, {Logical(0, 0, "1.6000000238418579", 3, true, {"Meta-0"})}),
     {{0, 0, 1000, 1600}}},
    {"the physical layout: the scale does not change the size",
     State({Monitor("Meta-0", 3840, 2160), Monitor("Meta-1", 1920, 1080)},
           {Logical(0, 0, "2.0", 0, true, {"Meta-0"}), Logical(3840, 0, "1.0", 0, false, {"Meta-1"})},
           "{'layout-mode': <uint32 2>, 'supports-changing-layout-mode': <true>}"),
     {{0, 0, 3840, 2160}, {3840, 0, 5760, 1080}}},
    {"no layout mode given: logical",
     State({Monitor("Meta-0", 3840, 2160)}, {Logical(0, 0, "2.0", 0, true, {"Meta-0"})}, "@a{sv} {}"),
     {{0, 0, 1920, 1080}}},
    {"transforms: 90, 270 and their flipped forms turn the size, 180 and flipped 180 do not",
     State({Monitor("A", 1920, 1080), Monitor("B", 1920, 1080), Monitor("C", 1920, 1080), Monitor("D", 1920, 1080),
            Monitor("E", 1920, 1080), Monitor("F", 1920, 1080)},
           {Logical(0, 0, "1.0", 1, true, {"A"}), Logical(1080, 0, "1.0", 2, false, {"B"}),
            Logical(3000, 0, "1.0", 4, false, {"C"}), Logical(4920, 0, "1.0", 5, false, {"D"}),
            Logical(6000, 0, "1.0", 6, false, {"E"}), Logical(7920, 0, "1.0", 7, false, {"F"})}),
     {{0, 0, 1080, 1920},
      {1080, 0, 3000, 1080},
      {3000, 0, 4920, 1080},
      {4920, 0, 6000, 1920},
      {6000, 0, 7920, 1080},
      {7920, 0, 9000, 1920}}},
    {"a mirrored logical monitor with two monitors is one rectangle; monitors found by name, not by order",
     State({Monitor("Meta-2", 1280, 1024), Monitor("Meta-0", 1920, 1080), Monitor("Meta-1", 1920, 1080)},
           {Logical(0, 0, "1.0", 0, true, {"Meta-0", "Meta-1"}), Logical(1920, 0, "1.0", 0, false, {"Meta-2"})}),
     {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}},
    {"the four monitors of a stuck corner",
     State({Monitor("A", 1920, 1080), Monitor("B", 1920, 1080), Monitor("C", 960, 1080), Monitor("D", 3840, 1080)},
           {Logical(0, 0, "1.0", 0, true, {"A"}), Logical(1920, 1080, "1.0", 0, false, {"B"}),
            Logical(0, 1080, "1.0", 0, false, {"C"}), Logical(0, 2160, "1.0", 0, false, {"D"})}),
     {{0, 0, 1920, 1080}, {1920, 1080, 3840, 2160}, {0, 1080, 960, 2160}, {0, 2160, 3840, 3240}}},
    // As gdbus prints a real monitor: names with quotes in them, nested
    // properties, a 64-bit and a byte value, modes with no properties.
    {"names with quotes, properties of every kind",
     "(uint32 12, [(('DP-1', 'DEL', \"Dell's U2720Q\", 'A\\'B\"C'), [('3840x2160@59.997', 3840, 2160, "
     "59.996623992919922, 1.5, [1.0, 1.25, 1.5, 1.75, 2.0], {'is-current': <true>, 'is-preferred': <true>}), "
     "('2560x1440@59.951', 2560, 1440, 59.950550079345703, 1.0, [1.0], @a{sv} {})], {'is-builtin': <false>, "
     "'display-name': <'Dell 27\"'>, 'width-mm': <597>, 'max-screen-size': <(16384, 16384)>, "
     "'privacy-screen-state': <(false, false)>, 'serial-64': <int64 -9007199254740993>, 'b': <byte 0xff>, "
     "'maybe': <@mi nothing>, 'is-underscanning': <false>})], [(0, 0, 1.5, uint32 0, true, [('DP-1', 'DEL', "
     "\"Dell's U2720Q\", 'A\\'B\"C')], @a{sv} {})], {'layout-mode': <uint32 1>, 'supports-changing-layout-mode': "
     "<true>, 'global-scale-required': <false>, 'legacy-ui-scaling-factor': <2>, 'renderer': <'native'>})\n",
     {{0, 0, 2560, 1440}}},
    // The float below 2^31 is 2147483520, 128 less: a width of 2147483583
    // rounds down to it, one of 2147483584 (half way) up to 2^31.
    {"the widest logical monitor, and a width that rounds down to it",
     State({Monitor("A", 2147483520, 1080), Monitor("B", 2147483583, 1080)},
           {Logical(0, 0, "1.0", 0, true, {"A"}), Logical(0, 1080, "1.0", 0, false, {"B"})}),
     {{0, 0, 2147483520, 1080}, {0, 1080, 2147483520, 2160}}},
    {"no logical monitor", State({}, {}), {}},
};

TEST(LogicalMonitorsFromState, Cases) {
    for (const StateCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const auto read = LogicalMonitorsFromState(c.text);
        const auto* monitors = std::get_if<std::vector<MonitorRect>>(&read);
        if (!monitors) {
            ADD_FAILURE() << std::get<std::string>(read);
            continue;
        }
        EXPECT_EQ(*monitors, c.monitors);
    }
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* error;
};

const RefusedCase Refused[] = {
    {"an error instead of the state", "Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: not provided\n",
     "not understood at character 1: unexpected 'Error'"},
    {"cut short", State({Monitor("A", 1920, 1080)}, {Logical(0, 0, "1.0", 0, true, {"A"})}).substr(0, 40),
     "not understood at character 41: a string without its end"},
    {"nothing", "", "not understood at character 1: a value expected"},
    {"two values", "(uint32 1, @a((ssss)a(siiddada{sv})a{sv}) [], @a(iiduba(ssss)a{sv}) [], @a{sv} {}) 7",
     "not understood at character 84: text after the value"},
    {"too few fields", "(uint32 1,)", "not the display configuration's state: a field is missing"},
    {"a logical monitor of an unknown monitor", State({Monitor("A", 1920, 1080)}, {Logical(0, 0, "1.0", 0, true, {"B"})}),
     "not the display configuration's state: the logical monitor at 0,0 shows no monitor with a current mode"},
    {"a scale of 0", State({Monitor("A", 1920, 1080)}, {Logical(0, 0, "0.0", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 0,0 has the scale 0.000000"},
    {"a scale so small that the size leaves the 32-bit range",
     State({Monitor("A", 1920, 1080)}, {Logical(0, 0, "1e-30", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 0,0 reaches beyond 2^31"},
    // In single precision, widths from 2147483584 up round to 2^31.
    {"a width that rounds to 2^31", State({Monitor("A", 2147483584, 1080)}, {Logical(0, 0, "1.0", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 0,0 reaches beyond 2^31"},
    {"a width of 2147483600", State({Monitor("A", 2147483600, 1080)}, {Logical(0, 0, "1.0", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 0,0 reaches beyond 2^31"},
    {"the widest mode", State({Monitor("A", 2147483647, 1080)}, {Logical(0, 0, "1.0", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 0,0 reaches beyond 2^31"},
    {"a mode of no size", State({Monitor("A", 0, 1080)}, {Logical(0, 0, "1.0", 0, true, {"A"})}),
     "not the display configuration's state: a current mode of no size"},
    {"beyond the 32-bit range", State({Monitor("A", 1920, 1080)}, {Logical(2147483000, 0, "1.0", 0, true, {"A"})}),
     "not the display configuration's state: the logical monitor at 2147483000,0 reaches beyond 2^31"},
    {"nested without end", std::string(100, '[') + std::string(100, ']'),
     "not understood at character 34: nested too deep"},
};

TEST(LogicalMonitorsFromState, Refused) {
    for (const RefusedCase& c : Refused) {
        SCOPED_TRACE(c.name);
        const auto read = LogicalMonitorsFromState(c.text);
        const auto* error = std::get_if<std::string>(&read);
        EXPECT_EQ(error ? *error : "(read as monitors)", c.error);
    }
}

}  // namespace
}  // namespace murvatel::sim
