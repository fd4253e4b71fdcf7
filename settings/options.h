// The two words of the command line that tune Murvatel.
#pragma once

#include <string_view>

namespace murvatel {

struct Settings {
    // Limit the rules to small blocks of pixels at the corners of each monitor.
    bool CornersOnly = false;
    // Cool-down between two jumps, in days; 0 means none.
    double JumpLag = 0.0;
};

// Reads the whole command line, the program's own path included: its ASCII
// letters folded to lower case and its ASCII digits, everything else dropped.
// "corners" anywhere sets CornersOnly; the first "lag" sets JumpLag from the
// digits right after it, 500 ms when there are none or they are 0. Raises
// EIntOverflow for a lag above 2,147,483,599 ms rather than wrapping.
Settings ReadOptions(std::u16string_view commandLine);

}  // namespace murvatel
