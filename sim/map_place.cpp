/*
 * Decides whether a --map name goes into a folder made for it, and makes that folder. A caller
 * checks GoesToMapFolder first, then prefixes the name with MakeMapFolder's path, which ends in a
 * separator or is empty for the current folder. Outside Windows, Parent picks where mkdtemp
 * creates a private folder.
 */
#include "sim/map_place.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace murvatel::sim {
namespace {

#ifdef _WIN32
constexpr const char* FolderSeparators = "\\/:";  // a drive's colon too: "C:map.svg" names a folder
#else
constexpr const char* FolderSeparators = "/";

// The folder to make a map's folder in: the user's runtime folder when it
// is theirs alone, else the temporary folder.
std::string Parent() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Group and other permission bits must all be clear and the owner must be the effective user,
    // so no one else can enter the folder.
    if (struct stat info; runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
                          info.st_uid == geteuid() && (info.st_mode & 077) == 0) {
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? temporary : "/tmp";
}
#endif

}  // namespace

bool GoesToMapFolder(const std::string& name, bool open) {
    // With open set, "map.svg" returns true, while "out/map.svg" and "" return false.
    return open && !name.empty() && name.find_first_of(FolderSeparators) == std::string::npos;
}

#ifdef _WIN32
MapFolder MakeMapFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // A result above MAX_PATH means the buffer was too small. The empty MapFolder then names the
    // current folder with no error.
    if (length == 0 || length > MAX_PATH) return {};
    // The length excludes the terminating null, so the first call sizes a string without one.
    const int size = WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return {utf8, {}, false};
}
#else
MapFolder MakeMapFolder() {
    std::string parent = Parent();
    if (!parent.ends_with('/')) parent += '/';
    std::string folder = parent + "murvatel-map-XXXXXX";
    // mkdtemp replaces the XXXXXX in place within folder's buffer and creates the folder with mode
    // 0700.
    if (!mkdtemp(folder.data())) {
        return {{}, "cannot make a folder for the map in " + parent + ": " + std::strerror(errno)};
    }
    return {folder + '/', {}, true};
}
#endif

}  // namespace murvatel::sim
