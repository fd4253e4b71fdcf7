// Replacing a file as a whole: readers see the old file or the new one,
// never a part of it. What cannot be replaced by a file (a device, a pipe,
// a terminal) is written in place, and a symbolic link stays; but in a
// folder that others may write to, such as /tmp, where a link or a FIFO may
// be another user's trap, no link is followed and only a regular file is
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace murvatel::sim {

// Writes content to a new file beside path (beside the file at the end of
// path's chain of symbolic links) and renames it over that file, whose mode
// it keeps; writes it straight into path when path is there and is not a
// regular file. Elsewhere than on Windows, a link on the way, or a FIFO, a
// device or a socket at its end, in a folder that others may write to is a
// failure. On failure no new file is left behind and the reason is
// returned.
std::optional<std::string> ReplaceFile(const std::filesystem::path& path, std::string_view content);

}  // namespace murvatel::sim
