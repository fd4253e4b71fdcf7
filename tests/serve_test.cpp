#include "sim/serve/serve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/day_clock.h"
#include "tests/allocation_counter.h"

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

// Said first, before any line is read.
constexpr const char* Version = "version 1\n";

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
    EXPECT_EQ(served.out, std::string(Version) + "none\nmove 1921 1081\nnone\nhold 1921 1081\nmove 1921 1081\n");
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
              std::string(Version) +
              "none\nmove 1928 500\n"   // no options: the defaults
              "none\nnone\n"            // corners
              "none\nnone\n"            // corners kept
              "none\nmove 1928 500\n"   // corners gone
              "none\nnone\n");          // nothing beyond the edge now
    EXPECT_EQ(served.errors,
              "error 12: the options cannot be read (Integer overflow), Murvatel would not start; the settings stay as "
              "they were\n");
}

TEST(Serve, LinesItCannotServeAreToldAndSkippedARefusedTickAnswered) {
    const Served served = ServeLines(std::string(DiagonalLayout) +
                                "\n# a comment\nclock 46372.5\nwait 100\nfail GetCursorPos\nfail GetMonitorInfoW\n"
                                "tick 1880\ntick 1880 x\nmonitor 0 0\njump 1 2\ntick 1880 1079\r\n  tick\t1919  1079  \n"
                                "options \xff\ntick\ndesktop kwin\n");
    EXPECT_EQ(served.out, std::string(Version) +
                              "error 'tick' takes 2 numbers, not 1\nerror not a whole number: 'x'\n"
                              "none\nmove 1921 1081\nrest\n");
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
    EXPECT_EQ(served.out, Version);
    EXPECT_EQ(served.errors, "");
    EXPECT_EQ(served.code, 0);
}

std::string Padded(std::string line, std::size_t bytes) {
    line.resize(bytes, ' ');
    return line;
}

TEST(Serve, LongLinesAndWordsAreRefusedAndQuotedShort) {
    const std::string eighty2s(80, '2');
    std::string euros;  // 50 three-byte characters; 26 of them fit in 80 bytes
    for (int i = 0; i < 50; ++i) euros += "\u20ac";
    const struct {
        std::string line;  // line 3, after the layout, then "tick 1919 1079"
        std::string out;   // the answers after the version line
        std::string errors;
    } cases[] = {
        // 4096 bytes is the longest line served.
        {Padded("tick 1880 1079", 4096), "none\nmove 1921 1081\n", ""},
        {Padded("tick 1919 1079", 4097),
         "error a line longer than 4096 bytes: '" + Padded("tick 1919 1079", 80) + "...'\nmove 1921 1081\n",
         "error 3: a line longer than 4096 bytes: '" + Padded("tick 1919 1079", 80) + "...'\n"},
        // A tick line however far its word stands (quoted from the word on); other lines answer nothing.
        {std::string(5000, ' ') + "tick 1 2", "error a line longer than 4096 bytes: 'tick 1 2'\nmove 1921 1081\n",
         "error 3: a line longer than 4096 bytes: 'tick 1 2'\n"},
        {"monitor 0 0 1 " + std::string(10'000, '1'), "move 1921 1081\n",
         "error 3: a line longer than 4096 bytes: 'monitor 0 0 1 " + std::string(80 - 14, '1') + "...'\n"},
        // Short lines whose bad word is long: its first 80 bytes, cut
        // where a character starts.
        {"tick 1 " + eighty2s + "2", "error number outside the signed 32-bit range: " + eighty2s + "...\nmove 1921 1081\n",
         "error 3: number outside the signed 32-bit range: " + eighty2s + "...\n"},
        {euros, "move 1921 1081\n", "error 3: unknown word '" + euros.substr(0, 78) + "...'\n"},
    };
    for (const auto& c : cases) {
        const Served served = ServeLines(std::string(DiagonalLayout) + c.line + "\ntick 1919 1079\n");
        EXPECT_EQ(served.out, Version + c.out) << c.line.substr(0, 20);
        EXPECT_EQ(served.errors, c.errors) << c.line.substr(0, 20);
    }
}

// "monitor 0 0 ", as many 1s as asked, then "\ntick 1 2\n", given a few
// KiB at a time as a pipe gives them, never held whole.
class LongMonitorLine : public std::streambuf {
public:
    explicit LongMonitorLine(std::size_t ones) : ones_(ones) {}

private:
    int_type underflow() override {
        std::string_view next;
        if (part_ == 0) {
            next = "monitor 0 0 ";
            ++part_;
        } else if (ones_ > 0) {
            const std::size_t count = std::min(ones_, sizeof chunk_);
            std::fill_n(chunk_, count, '1');
            next = {chunk_, count};
            ones_ -= count;
        } else if (part_ == 1) {
            next = "\ntick 1 2\n";
            ++part_;
        } else {
            return traits_type::eof();
        }
        std::copy(next.begin(), next.end(), chunk_);
        setg(chunk_, chunk_, chunk_ + next.size());
        return traits_type::to_int_type(chunk_[0]);
    }

    std::size_t ones_;
    int part_ = 0;
    char chunk_[4096];
};

TEST(Serve, ALongLineTakesNoMoreMemoryThanAShortOne) {
    // A line is read past, not stored: serving a line of 64 MiB allocates
    // exactly as often as serving one of 8 KiB, and answers the same.
    const auto serve = [](std::size_t ones) {
        LongMonitorLine line(ones);
        std::istream in(&line);
        std::ostringstream out;
        std::ostringstream errors;
        const long before = AllocationCount();
        Serve(in, out, errors, [] { return Noon; });
        return std::pair(AllocationCount() - before, out.str() + errors.str());
    };
    const auto [longAllocations, longAnswers] = serve(64 << 20);
    const auto [shortAllocations, shortAnswers] = serve(8 << 10);
    EXPECT_EQ(longAllocations, shortAllocations);
    EXPECT_EQ(longAnswers, shortAnswers);
    EXPECT_EQ(shortAnswers, "version 1\noff\nerror 1: a line longer than 4096 bytes: 'monitor 0 0 " +
                                std::string(80 - 12, '1') + "...'\n");
}

}  // namespace
}  // namespace murvatel::sim
