#include "sim/serve/serve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/day_clock.h"

namespace murvatel::sim {
namespace {

// 16 December 2026, noon, in milliseconds since 30 December 1899.
constexpr std::int64_t Noon = 46'372 * MsPerDay + MsPerDay / 2;

struct Served {
    std::string out;
    std::string errors;
    int code;
    std::size_t clockReadings;
};

// Serves the lines; the clock gives the readings in turn, one per tick.
Served ServeLines(const std::string& lines, const std::vector<std::int64_t>& readings = {}) {
    std::istringstream in(lines);
    std::ostringstream out;
    std::ostringstream errors;
    std::size_t next = 0;
    const int code = Serve(in, out, errors, [&] { return next < readings.size() ? readings[next++] : Noon; });
    return {out.str(), errors.str(), code, next};
}

// Two monitors that touch only at a corner: the cursor pushed right along
// the first one's last row sticks at (1919, 1079), and the rules carry it
// two pixels beyond the corner, onto (1921, 1081).
constexpr const char* DiagonalLayout = "monitor 0 0 1920 1080\nmonitor 1920 1080 3840 2160\n";

TEST(Serve, TheCoolDownRunsOnTheGivenClock) {
    // lag: 500 ms. The first jump is allowed; back and into the corner again
    // 400 ms later, the jump is held; 600 ms after the first, it is made.
    const Served served = ServeLines(std::string("options murvatel lag\n") + DiagonalLayout +
                                    "tick 1880 1079\ntick 1919 1079\ntick 1880 1079\ntick 1919 1079\ntick 1919 1079\n",
                                {Noon, Noon, Noon + 300, Noon + 400, Noon + 600});
    EXPECT_EQ(served.out, "none\nmove 1921 1081\nnone\nhold 1921 1081\nmove 1921 1081\n");
    EXPECT_EQ(served.errors, "");
    EXPECT_EQ(served.code, 0);
    EXPECT_EQ(served.clockReadings, 5u);
}

TEST(Serve, OptionsAndLayoutsChangeBetweenTicks) {
    // Side by side, a slow push right from (1910, 500) to (1919, 500) is
    // carried one step ahead, to (1928, 500), except with "corners", where
    // only the blocks at the corners act. A later options line takes over;
    // one the option reader refuses leaves the settings as they were.
    const std::string sideBySide = "clear\nmonitor 0 0 1920 1080\nmonitor 1920 0 3840 1080\n";
    const std::string slowPush = "tick 1910 500\ntick 1919 500\n";
    const Served served = ServeLines(sideBySide + slowPush + "options murvatel corners\n" + sideBySide + slowPush +
                                "options murvatel lag 99999999999\n" + slowPush + "options murvatel\n" + slowPush +
                                "clear\nmonitor 0 0 1920 1080\n" + slowPush);
    EXPECT_EQ(served.out,
              "none\nmove 1928 500\n"   // no options: the defaults
              "none\nnone\n"            // corners
              "none\nnone\n"            // corners kept
              "none\nmove 1928 500\n"   // corners gone
              "none\nnone\n");          // nothing beyond the edge now
    EXPECT_EQ(served.errors,
              "error 12: the options cannot be read (Integer overflow), Murvatel would not start; the settings stay as "
              "they were\n");
}

TEST(Serve, LinesItCannotServeAreToldAndSkipped) {
    const Served served = ServeLines(std::string(DiagonalLayout) +
                                "\n# a comment\nclock 46372.5\nwait 100\nfail GetCursorPos\nfail GetMonitorInfoW\n"
                                "tick 1880\ntick 1880 x\nmonitor 0 0\njump 1 2\ntick 1880 1079\r\n  tick\t1919  1079  \n"
                                "options \xff\ntick\ndesktop kwin\n");
    EXPECT_EQ(served.out, "none\nmove 1921 1081\nrest\n");
    EXPECT_EQ(served.errors,
              "error 5: 'clock' is refused when serving: the clock and the desktop are the system's\n"
              "error 6: 'wait' is refused when serving: the clock and the desktop are the system's\n"
              "error 7: 'fail' is refused when serving: the clock and the desktop are the system's\n"
              "error 8: 'fail' is refused when serving: the clock and the desktop are the system's\n"
              "error 9: 'tick' takes 2 numbers, not 1\n"
              "error 10: not a whole number: 'x'\n"
              "error 11: 'monitor' takes 4 numbers, not 2\n"
              "error 12: unknown word 'jump'\n"
              "error 15: invalid UTF-8\n"
              "error 17: 'desktop' is refused when serving: the clock and the desktop are the system's\n");
    EXPECT_EQ(served.code, 0);
}

TEST(Serve, NothingAnsweredWithoutTicks) {
    const Served served = ServeLines(std::string("options murvatel corners lag 300\n") + DiagonalLayout);
    EXPECT_EQ(served.out, "");
    EXPECT_EQ(served.errors, "");
    EXPECT_EQ(served.code, 0);
}

}  // namespace
}  // namespace murvatel::sim
