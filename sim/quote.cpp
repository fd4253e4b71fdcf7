/*
 * Keeps text of at most 80 bytes whole. For longer text, it steps the cut back from byte 80 past
 * UTF-8 continuation bytes, then appends "...".
 */
#include "sim/quote.h"

namespace murvatel::sim {

std::string Shortened(std::string_view text) {
    constexpr std::size_t MaxQuoted = 80;
    if (text.size() <= MaxQuoted) return std::string(text);
    std::size_t cut = MaxQuoted;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace murvatel::sim
