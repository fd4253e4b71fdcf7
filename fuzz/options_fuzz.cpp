// Feeds arbitrary UTF-16 command lines (the input's bytes in little-endian
// pairs) to the option reader and holds it to its contract, stated here a
// second way: "corners" in the filtered text iff CornersOnly; JumpLag is the
// first "lag"'s digits in milliseconds (500 when none or 0); a lag too large
// for 32 bits raises EIntOverflow and is never wrapped.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/checked.h"
#include "desktop/day_clock.h"
#include "settings/options.h"

namespace {

// Each digit's code is added before '0' is taken off, so this is the largest
// lag whose working sum still fits in a signed 32-bit integer.
constexpr std::int64_t LargestLagMs = INT32_MAX - '0';

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "option reader: %s\n", what);
    std::abort();
}

// The ASCII letters of the line in lower case and its ASCII digits, in order.
std::string OptionText(std::u16string_view line) {
    std::string text;
    for (const char16_t unit : line) {
        if (unit < 128 && std::isalnum(unit)) text += static_cast<char>(std::tolower(unit));
    }
    return text;
}

// The value of the digits right after the first "lag", capped one above the
// largest accepted lag; nothing when the text has no "lag".
std::optional<std::int64_t> RequestedLagMs(const std::string& text) {
    const auto at = text.find("lag");
    if (at == std::string::npos) return std::nullopt;
    std::int64_t value = 0;
    for (auto i = at + 3; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), LargestLagMs + 1);
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string line(size / 2, u'\0');
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const std::string text = OptionText(line);
    const std::optional<std::int64_t> requested = RequestedLagMs(text);
    const bool tooLarge = requested && *requested > LargestLagMs;

    murvatel::Settings settings;
    try {
        settings = murvatel::ReadOptions(line);
    } catch (const murvatel::EIntOverflow&) {
        Require(tooLarge, "EIntOverflow on a lag that fits");
        return 0;
    }
    Require(!tooLarge, "a lag too large for 32 bits was accepted");
    Require(settings.CornersOnly == (text.find("corners") != std::string::npos),
            "CornersOnly disagrees with \"corners\" in the filtered text");
    const std::int64_t expectedMs = !requested ? 0 : *requested == 0 ? 500 : *requested;
    Require(settings.JumpLag >= 0, "JumpLag below 0");
    Require(std::llround(settings.JumpLag * murvatel::MsPerDay) == expectedMs,
            "JumpLag is not the digits after the first \"lag\" in milliseconds");
    return 0;
}
