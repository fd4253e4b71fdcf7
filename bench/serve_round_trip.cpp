// The round trip of murvatel-sim --serve as the GNOME Shell extension sees
// it: one tick line written to the helper's pipe, its answer read back,
// timed each, then the median and the 90th percentile printed.
// Usage: murvatel_serve_round_trip MURVATEL_SIM [TICKS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written <= 0) {
            std::perror("write");
            std::exit(1);
        }
        done += static_cast<std::size_t>(written);
    }
}

// Reads up to and including the next newline.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    std::fprintf(stderr, "the helper ended early\n");
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: murvatel_serve_round_trip MURVATEL_SIM [TICKS]\n");
        return 2;
    }
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 10'000;
    int toHelper[2];
    int fromHelper[2];
    if (pipe(toHelper) != 0 || pipe(fromHelper) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHelper[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromHelper[1], 1);
    for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    char serve[] = "--serve";
    char* const args[] = {argv[1], serve, nullptr};
    pid_t helper = 0;
    if (posix_spawn(&helper, argv[1], &actions, nullptr, args, environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    close(toHelper[0]);
    close(fromHelper[1]);

    // Side by side, the cursor moving inside the first monitor: every tick
    // runs the rules and answers none.
    WriteAll(toHelper[1], "options murvatel\nmonitor 0 0 1920 1080\nmonitor 1920 0 3840 1080\n");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(ticks));
    for (int i = 0; i < ticks; ++i) {
        const std::string tick = "tick " + std::to_string(100 + i % 2 * 500) + " 500\n";
        const auto start = std::chrono::steady_clock::now();
        WriteAll(toHelper[1], tick);
        const std::string answer = ReadLine(fromHelper[0]);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (answer != "none") {
            std::fprintf(stderr, "unexpected answer '%s'\n", answer.c_str());
            return 1;
        }
    }
    close(toHelper[1]);
    int status = 0;
    waitpid(helper, &status, 0);

    std::sort(micros.begin(), micros.end());
    std::printf("%d ticks through pipes: median %.1f us, 90th percentile %.1f us\n", ticks, micros[micros.size() / 2],
                micros[micros.size() * 9 / 10]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
