#include "sim/map_place.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace murvatel::sim {
namespace {

#ifdef _WIN32
constexpr const char* FolderSeparators = "\\/:";  // a drive's colon too: "C:map.svg" names a folder
#else
constexpr const char* FolderSeparators = "/";
#endif

}  // namespace

std::string MapPlace(const std::string& name, bool open) {
    const bool bare = !name.empty() && name.find_first_of(FolderSeparators) == std::string::npos;
    return open && bare ? TemporaryFolder() + name : name;
}

#ifdef _WIN32
// Empty, so the current folder, in the one case where Windows cannot say:
// a folder name longer than MAX_PATH.
std::string TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}
#else
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string named = folder && *folder ? folder : "/tmp";
    if (!named.ends_with('/')) named += '/';
    return named;
}
#endif

}  // namespace murvatel::sim
