// --stop: ends the running copies of murvatel.exe that belong to this user
// on this desktop, as the Start-menu entry "Stop Murvatel" does.
#pragma once

namespace murvatel::sim {

// Windows: sends each copy's window the close message, so that it ends
// with exit code 0 as at a log-off, and ends by force only a copy still
// running after a short wait; prints what it did. 0 when every copy ended
// (or none ran), 1 otherwise. Elsewhere: says it is for Windows and how to
// end murvatel there; 2.
int StopMurvatel();

}  // namespace murvatel::sim
