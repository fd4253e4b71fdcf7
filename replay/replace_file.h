// Replacing a file as a whole: readers see the old file or the new one,
// never a part of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace murvatel::replay {

// Writes content to a new file beside path and renames it to path. On
// failure nothing is left behind and the reason is returned.
std::optional<std::string> ReplaceFile(const std::filesystem::path& path, std::string_view content);

}  // namespace murvatel::replay
