// murvatel-sim --serve: the cursor watch as a helper that another program
// (the GNOME Shell extension) asks once a tick, over standard input and
// output, in the script language.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>

namespace murvatel::sim {

// The version of the lines exchanged, said first as "version 1"; it changes
// whenever a line's meaning does, so that the extension knows its helper.
constexpr int ServeProtocolVersion = 1;

// Writes "version N" on out first, flushed, then reads script lines from in
// until its end and answers each tick line at once on out, flushed: with
// its outcome, or "error WHAT" when the line is refused, so that every tick
// line gets exactly one answer. The cool-down runs on localClockMs (whole
// milliseconds of local time since 30 December 1899). An options line
// replaces the settings; clear and monitor lines change the layout; other
// lines answer nothing on out. A line that cannot be served (clock, wait
// and fail, which the real clock and desktop decide, a bad line, a line
// longer than 4096 bytes, options that would stop Murvatel from
// starting) is told on errors as "error LINE: WHAT" and skipped. Memory
// stays bounded whatever the input. Returns the exit code: 0.
int Serve(std::istream& in, std::ostream& out, std::ostream& errors, const std::function<std::int64_t()>& localClockMs);

}  // namespace murvatel::sim
