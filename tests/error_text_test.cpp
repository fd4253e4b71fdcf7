#include "shell/error_text.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/checked.h"

namespace murvatel {
namespace {

struct TextCase {
    std::string message;
    std::string text;
};

// A full stop follows unless the last character's code is at most '.'.
const TextCase Cases[] = {
    {"Integer overflow", "Integer overflow."},
    {"", ""},
    {"Done.", "Done."},
    {"Stop!", "Stop!"},
    {"Sent (twice)", "Sent (twice)"},
    {"Trailing ", "Trailing "},
    {"Last one -", "Last one -"},
    {"a/b", "a/b."},  // '/' comes right after '.'
    {"Why?", "Why?."},
    // The last byte of a UTF-8 character is above 0x7F: a letter, not a mark.
    {"Gr\xC3\xB6\xC3\x9F", "Gr\xC3\xB6\xC3\x9F."},
};

TEST(ErrorText, FullStopOnlyAfterACharacterAboveIt) {
    for (const auto& [message, text] : Cases) EXPECT_EQ(ErrorBoxText(message), text) << '"' << message << '"';
}

TEST(ErrorText, TheOverflowOfATickAndOfTheStartUp) {
    const std::string message = EIntOverflow().what();
    EXPECT_EQ(ErrorBoxText(message), "Integer overflow.");
    EXPECT_EQ(StartupErrorText("EIntOverflow", message), "EIntOverflow: Integer overflow.");
}

}  // namespace
}  // namespace murvatel
