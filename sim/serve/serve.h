// murvatel-sim --serve: the cursor watch as a helper that another program
// (the GNOME Shell extension) asks once a tick, over standard input and
// output, in the script language.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>

namespace murvatel::sim {

// Reads script lines from in until its end and answers each tick at once
// on out, flushed, with its outcome; the cool-down runs on localClockMs
// (whole milliseconds of local time since 30 December 1899). An options
// line replaces the settings; clear and monitor lines change the layout.
// A line that cannot be served (clock, wait and fail, which the real clock
// and desktop decide, a bad line, options that would stop Murvatel from
// starting) is told on errors as "error LINE: WHAT" and skipped. Returns
// the exit code: 0.
int Serve(std::istream& in, std::ostream& out, std::ostream& errors, const std::function<std::int64_t()>& localClockMs);

}  // namespace murvatel::sim
