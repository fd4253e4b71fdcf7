#include "settings/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/checked.h"

namespace murvatel {
namespace {

struct OptionsCase {
    std::u16string commandLine;
    bool cornersOnly;
    int lagMs;  // 0: no cool-down
};

const OptionsCase Cases[] = {
    {u"C:\\Apps\\tool.exe", false, 0},
    {u"C:\\Apps\\tool.exe lag", false, 500},
    {u"C:\\Apps\\tool.exe lag 250", false, 250},
    {u"C:\\Apps\\tool.exe /LAG=250", false, 250},
    {u"C:\\Apps\\tool.exe lag0", false, 500},
    {u"C:\\Apps\\tool.exe lag 000", false, 500},
    {u"C:\\Apps\\tool.exe lag 1,500", false, 1500},
    {u"C:\\Apps\\tool.exe lag 2.5", false, 25},
    {u"C:\\Apps\\tool.exe lag -100", false, 100},
    {u"C:\\Apps\\tool.exe lag x 200", false, 500},
    {u"C:\\Apps\\tool.exe lag 300 400", false, 300400},
    {u"C:\\Apps\\tool.exe la g7", false, 7},
    {u"C:\\Apps\\tool.exe lag 100 lag 200", false, 100},
    {u"C:\\Apps\\tool.exe corners", true, 0},
    {u"C:\\Apps\\tool.exe corn-ers", true, 0},
    {u"C:\\Apps\\tool.exe Corners Lag 100", true, 100},
    {u"C:\\Apps\\tool.exe lag100corners", true, 100},
    {u"C:\\Flags\\tool.exe lag 200", false, 500},  // the folder's "lag" comes first
    {u"C:\\Tools\\lag2\\tool.exe", false, 2},
    {u"C:\\Corners\\tool.exe", true, 0},
    {u"\"C:\\Program Files\\tool.exe\" LAG 0250", false, 250},
    {u"C:\\Apps\\tool.exe lag 2147483599", false, 2147483599},
    {u"C:\\Apps\\tool.exe lag \uFF12\uFF10\uFF10", false, 500},  // full-width digits are dropped
    {u"C:\\Apps\\tool.exe l\u00E1g 200", false, 0},               // an accented a makes no "lag"
    {u"C:\\Apps\\tool.exe c\U0001F600orners", true, 0},            // both halves of a surrogate pair go
    {u"", false, 0},
};

TEST(ReadOptions, FoldsFiltersAndReadsTheWords) {
    for (const OptionsCase& c : Cases) {
        const Settings settings = ReadOptions(c.commandLine);
        const std::string name(c.commandLine.begin(), c.commandLine.end());  // narrowed, for the message only
        EXPECT_EQ(settings.CornersOnly, c.cornersOnly) << name;
        // The stored lag is the milliseconds over 86,400,000, rounded to the
        // nearest double or one unit in the last place from it.
        const double exact = c.lagMs / 86'400'000.0;
        EXPECT_LE(std::abs(settings.JumpLag - exact), std::nextafter(exact, INFINITY) - exact) << name;
        EXPECT_EQ(settings.JumpLag == 0.0, c.lagMs == 0) << name;
    }
}

TEST(ReadOptions, LagAboveTheRangeRaisesInsteadOfWrapping) {
    EXPECT_THROW(ReadOptions(u"tool.exe lag 2147483600"), EIntOverflow);
    EXPECT_THROW(ReadOptions(u"tool.exe lag 99999999999999999999"), EIntOverflow);
    // Leading zeros do not count against the range.
    EXPECT_NO_THROW(ReadOptions(u"tool.exe lag 0000000000002147483599"));
}

}  // namespace
}  // namespace murvatel
