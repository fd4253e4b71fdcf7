#include "settings/options.h"

#include <cstdint>
#include <string>

#include "desktop/checked.h"
#include "desktop/extended.h"

namespace murvatel {
namespace {

constexpr std::int32_t DefaultLagMs = 500;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

Settings ReadOptions(std::u16string_view commandLine) {
    std::u16string text;
    text.reserve(commandLine.size());
    for (char16_t c : commandLine) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if ((c >= u'a' && c <= u'z') || IsDigit(c)) text += c;
    }

    Settings settings;
    settings.CornersOnly = text.find(u"corners") != std::u16string::npos;

    std::int32_t lagMs = 0;
    if (const auto at = text.find(u"lag"); at != std::u16string::npos) {
        for (auto i = at + 3; i < text.size() && IsDigit(text[i]); ++i) {
            // The digit's code is added before '0' is taken off, so the sum
            // overflows above 2,147,483,599 ms rather than at the full range:
            // deliberate, pinned by LagAboveTheRangeRaisesInsteadOfWrapping.
            lagMs = checked::Sub(checked::Add(checked::Mul(lagMs, 10), text[i]), u'0');
        }
        if (lagMs == 0) lagMs = DefaultLagMs;
    }
    settings.JumpLag = static_cast<double>(Extended(lagMs) / 24 / 60 / 60 / 1000);
    return settings;
}

}  // namespace murvatel
