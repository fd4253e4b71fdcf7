// How murvatel-sim's messages quote what they were given.
#pragma once

#include <string>
#include <string_view>

namespace murvatel::sim {

// At most the first 80 bytes of a word or line, cut where a UTF-8
// character starts, with "..." after a cut, so that a message stays short
// whatever it was given.
std::string Shortened(std::string_view text);

}  // namespace murvatel::sim
