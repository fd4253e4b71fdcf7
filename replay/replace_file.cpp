#include "replay/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifndef O_BINARY
#define O_BINARY 0  // POSIX files have no text mode
#endif

namespace murvatel::replay {
namespace {

// Creates a file that must not exist yet, for writing. On Windows the name
// goes to the system as UTF-16, so that any name the user can type works.
int CreateNew(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wopen(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
#endif
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::filesystem::path& path, std::string_view content) {
    // A name of its own in the same folder, so that the rename stays within
    // one file system; created exclusively, never over someone else's file.
    std::random_device entropy;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".tmp-%06x", entropy() & 0xFFFFFFu);
        temporary = path;
        temporary += suffix;
        fd = CreateNew(temporary);
        if (fd < 0 && errno != EEXIST) return std::strerror(errno);
    }
    if (fd < 0) return "no free temporary name beside it";

    const char* data = content.data();
    std::size_t left = content.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const auto written = write(fd, data, static_cast<unsigned>(std::min<std::size_t>(left, 1u << 20)));
        if (written < 0) {
            error = errno;
        } else if (written == 0) {
            error = EIO;
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    if (close(fd) != 0 && error == 0) error = errno;
    std::string reason;
    if (error == 0) {
        std::error_code renameError;
        std::filesystem::rename(temporary, path, renameError);
        if (!renameError) return std::nullopt;
        reason = renameError.message();
    } else {
        reason = std::strerror(error);
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return reason;
}

}  // namespace murvatel::replay
