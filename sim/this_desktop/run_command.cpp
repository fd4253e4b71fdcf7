/*
 * Starts a command without a shell through posix_spawnp, with standard input from /dev/null and
 * standard output and error each on its own pipe. It drains both pipes with poll until each one
 * ends, then waits for the child and turns a non-zero exit or a signal into the failure line.
 * Failed builds a Ran that holds only a reason, and LastLine picks a tool's closing message out of
 * its error text.
 */
#include "sim/this_desktop/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace murvatel::sim {
namespace {

Ran Failed(std::string why) {
    Ran ran;
    ran.failure = std::move(why);
    return ran;
}

// Reads both pipes to their end, as the command may fill either.
void ReadBoth(int outFd, int errFd, std::string& output, std::string& errors) {
    pollfd fds[] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[] = {&output, &errors};
    // Counts the pipes not yet at their end. A poll error other than EINTR stops reading early and
    // keeps what was already read.
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

// Runs the command without a shell, found on PATH, its input /dev/null.
Ran RunCommand(const std::vector<std::string>& command) {
    Ran ran;
    int out[2];
    int err[2];
    // Close-on-exec keeps this process's pipe ends out of the child. The dup2 copies on
    // descriptors 1 and 2 are not close-on-exec, so only those copies reach the child.
    if (pipe2(out, O_CLOEXEC) != 0) return Failed(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return Failed(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write ends before reading. Otherwise the pipes never reach
    // their end and ReadBoth waits forever.
    close(out[1]);
    close(err[1]);
    if (spawned == 0) ReadBoth(out[0], err[0], ran.output, ran.errors);
    close(out[0]);
    close(err[0]);
    // posix_spawnp returns its error number instead of setting errno.
    if (spawned != 0) return Failed("cannot start " + command[0] + ": " + std::strerror(spawned));
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return Failed("cannot wait for " + command[0] + ": " + std::strerror(errno));
    }
    // On a failed exit, output and errors are kept beside the failure, so a caller can still read
    // the tool's own message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ran;
    ran.failure = command[0] + (WIFEXITED(status) ? " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                                                  : " was ended by signal " + std::to_string(WTERMSIG(status)));
    return ran;
}

// Trailing line ends are stripped first, so "ab\ncd\n\n" gives "cd" and not an empty line. Text
// with no line end comes back whole, and empty text gives empty.
std::string LastLine(std::string_view text) {
    while (text.ends_with('\n')) text.remove_suffix(1);
    const std::size_t start = text.rfind('\n');
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace murvatel::sim
