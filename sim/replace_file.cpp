#include "sim/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// windows.h names ReplaceFileW so; ReplaceFile here is ours.
#undef ReplaceFile
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <variant>

#ifndef O_BINARY
#define O_BINARY 0  // POSIX files have no text mode
#endif

namespace murvatel::sim {
namespace {

// Opens a file for writing; with create, it must not exist yet. On Windows
// the name goes to the system as UTF-16, so that any name the user can type
// works.
int OpenForWriting(const std::filesystem::path& path, bool create) {
    const int flags = O_WRONLY | O_BINARY | (create ? O_CREAT | O_EXCL : 0);
#ifdef _WIN32
    return _wopen(path.c_str(), flags, 0666);
#else
    return open(path.c_str(), flags, 0666);
#endif
}

#ifndef _WIN32
// Whether every user may write into the folder (the current folder when
// the name is empty), as into /tmp. What is there may be another user's,
// put there for this program to follow or to write into.
bool OthersMayWrite(const std::filesystem::path& folder) {
    struct stat info;
    return stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && (info.st_mode & S_IWOTH);
}

// Why path is neither followed nor written into: a symbolic link, a FIFO, a
// device or a socket in a folder that others may write to. Nothing for a
// regular file, a folder, or nothing there yet.
std::optional<std::string> RefusedInSharedFolder(const std::filesystem::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return std::nullopt;
    if (!OthersMayWrite(path.parent_path())) return std::nullopt;
    if (S_ISLNK(info.st_mode)) {
        return path.string() + " is a symbolic link in a folder that others may write to, which is not followed";
    }
    const char* kind = S_ISFIFO(info.st_mode) ? "FIFO" : S_ISSOCK(info.st_mode) ? "socket" : "device";
    return path.string() + " is a " + kind + " in a folder that others may write to, which is not written into";
}
#endif

// Opens path for writing in place when it names something that is there and
// is not a regular file: a device, a pipe or a terminal, which a file put in
// its place would not stand for. The descriptor is -1, with errno set, when
// such a thing (a folder, say) cannot be written. Nothing when path is to be
// replaced as a file: a regular file, or nothing there yet; and nothing
// where path leads (target) into a folder that others may write to, where
// what is there by the time it is opened may be theirs.
std::optional<int> OpenInPlace(const std::filesystem::path& path,
                               [[maybe_unused]] const std::filesystem::path& target) {
#ifdef _WIN32
    // Asked through an open handle, since a device such as NUL is known by
    // its handle, not its name; and kept open, since a pipe opened twice
    // would see its writer end after the first.
    const int fd = OpenForWriting(path, false);
    if (fd < 0) return std::nullopt;
    struct _stat64 info;
    if (_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFREG)) {
        close(fd);
        return std::nullopt;
    }
    return fd;
#else
    // Asked of path itself, not of target: /dev/stdout's links lead through
    // /proc to a name such as "pipe:[1234]" that only the system resolves.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || OthersMayWrite(target.parent_path())) {
        return std::nullopt;
    }
    return OpenForWriting(path, false);
#endif
}

// The file that a chain of symbolic links at path ends in, there or not yet,
// so that it is replaced and the links stay; path itself when it is no link.
// Or why not: a loop; and, elsewhere than on Windows, a link on the way, or
// something at its end that is no regular file, in a folder that others may
// write to.
std::variant<std::filesystem::path, std::string> FinalTarget(std::filesystem::path path) {
#ifdef _WIN32
    // The system resolves the whole chain of a link that leads somewhere;
    // what it cannot resolve is kept as it is.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring name(GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED), L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= name.size()) return path;
    name.resize(length);
    return std::filesystem::path(name);
#else
    // As many links as the system itself follows before it calls it a loop.
    for (int link = 0; link < 40; ++link) {
        if (auto why = RefusedInSharedFolder(path)) return *std::move(why);
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const auto target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = path.parent_path() / target;  // a target from the root replaces the whole path
    }
    return std::string(std::strerror(ELOOP));
#endif
}

// Writes all of content to fd and closes it; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view content) {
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
    return error;
}

std::optional<std::string> Reason(int error) {
    if (error == 0) return std::nullopt;
    return std::strerror(error);
}

std::optional<std::string> ReplaceAtomically(const std::filesystem::path& path, std::string_view content) {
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
        fd = OpenForWriting(temporary, true);
        if (fd < 0 && errno != EEXIST) return std::strerror(errno);
    }
    if (fd < 0) return "no free temporary name beside it";
#ifndef _WIN32
    // The new file keeps the mode of the one it replaces; not that of a link
    // put in its place meanwhile.
    if (struct stat old;
        lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        close(fd);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::strerror(error);
    }
#endif

    auto reason = Reason(WriteAll(fd, content));
    if (!reason) {
        std::error_code renameError;
        std::filesystem::rename(temporary, path, renameError);
        if (!renameError) return std::nullopt;
        reason = renameError.message();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return reason;
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::filesystem::path& path, std::string_view content) {
    const auto target = FinalTarget(path);
    if (const auto* why = std::get_if<std::string>(&target)) return *why;
    const auto& file = std::get<std::filesystem::path>(target);
    if (const auto fd = OpenInPlace(path, file)) {
        if (*fd < 0) return std::strerror(errno);
        return Reason(WriteAll(*fd, content));
    }
    return ReplaceAtomically(file, content);
}

}  // namespace murvatel::sim
