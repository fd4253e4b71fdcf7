// Where --map writes its picture. A map given as a bare name with --open is
// a picture to look at once, not a file to keep: it goes into the user's
// temporary folder, found when the program runs (a package that fixed the
// folder at its install would name one that a per-session temporary folder
// leaves behind at log-off). Every other name is written where it says,
// relative names in the current folder.
#pragma once

#include <string>

namespace murvatel::sim {

// The file to write for --map NAME, with or without --open. NAME and the
// result are UTF-8 on Windows and bytes elsewhere, as the command line's.
std::string MapPlace(const std::string& name, bool open);

// The user's temporary folder, ending in a folder separator: GetTempPathW on
// Windows (TMP, else TEMP, else the profile's folder); elsewhere $TMPDIR,
// else /tmp.
std::string TemporaryFolder();

}  // namespace murvatel::sim
