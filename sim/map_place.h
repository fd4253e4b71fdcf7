// Where --map writes its picture. A map given as a bare name with --open is
// a picture to look at once, not a file to keep: it goes into a temporary
// folder found when the program runs (a package that fixed the folder at its
// install would name one that a per-session temporary folder leaves behind
// at log-off). Outside Windows that is a new folder of the user's alone, as
// in a folder that others may write to, such as /tmp, anyone could put a
// link or a FIFO at a name known in advance. Every other name is written
// where it says, relative names in the current folder.
#pragma once

#include <string>

namespace murvatel::sim {

// Whether --map NAME goes into a folder made for it (MakeMapFolder): a
// name without a folder, given with --open. NAME is UTF-8 on Windows and
// bytes elsewhere, as the command line's.
bool GoesToMapFolder(const std::string& name, bool open);

// The folder for a map that goes to one, or why none could be made.
struct MapFolder {
    std::string path;   // ending in a folder separator; empty for the current folder
    std::string error;  // empty when path is the folder
    bool made = false;  // a new folder, which holds nothing but the map
};

// On Windows the user's temporary folder, as GetTempPathW names it (TMP,
// else TEMP, else the profile's folder; the current folder in the one case
// where Windows cannot say: a name longer than MAX_PATH). Elsewhere a new
// folder that only the user may enter, made by mkdtemp under
// $XDG_RUNTIME_DIR when that is an absolute name of a folder of the user's
// that no one else may enter, else under $TMPDIR, else under /tmp. The
// folder stays, and the map in it: the viewer may read the map after this
// program has ended.
MapFolder MakeMapFolder();

}  // namespace murvatel::sim
