// The live layout on X11: the monitors murvatel itself sees, RandR's active
// CRTCs in X coordinates (on the Wayland sessions of GNOME, KDE Plasma, sway
// and Hyprland, their compositor's instead); and xdg-open as the desktop's viewer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>

#include "desktop/session.h"
#include "desktop/x11_desktop.h"
#include "sim/this_desktop/this_desktop.h"

extern char** environ;

namespace murvatel::sim {

std::variant<ThisDesktop, std::string> ReadThisDesktop() {
    if (InWaylandSession()) {
        switch (CurrentDesktop()) {
            case SessionDesktop::Gnome: {
                auto monitors = ReadGnomeDesktop(DisplayConfigCommand);
                if (auto* error = std::get_if<std::string>(&monitors)) return std::move(*error);
                return ThisDesktop{std::get<std::vector<MonitorRect>>(std::move(monitors)), {}, "GNOME on Wayland"};
            }
            case SessionDesktop::Kde: return ReadKdeDesktop(KscreenCommand);
            case SessionDesktop::Sway: return ReadSwayDesktop(SwayCommand);
            case SessionDesktop::Hyprland: return ReadHyprlandDesktop(HyprlandCommand);
            case SessionDesktop::Other: break;
        }
    }
    const auto desktop = X11Desktop::Connect(u"");
    if (!desktop) {
        const char* name = std::getenv("DISPLAY");
        return std::string("cannot open the X display ") + (name && *name ? name : "(DISPLAY is not set)");
    }
    std::vector<MonitorRect> monitors = desktop->MonitorsPrimaryFirst();
    if (monitors.empty()) return std::string("the X server lists no monitor (no active RandR CRTC)");
    return ThisDesktop{std::move(monitors), {}, {}};
}

namespace {

// The first line of what the file holds, without its line end, at most a
// few hundred bytes of it.
std::string FirstLine(std::FILE* file) {
    char line[512];
    std::rewind(file);
    if (!std::fgets(line, sizeof line, file)) return {};
    std::string first(line);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    return first;
}

}  // namespace

// xdg-open is started without a shell, the file's absolute name its one
// argument, so that no name is read as an option or as shell words. Its
// standard input and output are /dev/null, and its standard error an
// unnamed temporary file, never a pipe: the browser it starts lives on after
// this program and would otherwise hold a pipe that a caller reads to its
// end. The first line in that file is why it failed, when it does.
std::optional<std::string> OpenWithViewer(const std::filesystem::path& file) {
    std::error_code error;
    const std::string name = std::filesystem::absolute(file, error).string();
    if (error) return "cannot find the full name of " + file.string() + ": " + error.message();
    std::cout.flush();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> errors(std::tmpfile(), std::fclose);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    for (const int stream : {0, 1, 2}) {
        if (stream == 2 && errors) {
            posix_spawn_file_actions_adddup2(&streams, fileno(errors.get()), 2);
            posix_spawn_file_actions_addclose(&streams, fileno(errors.get()));
        } else {
            posix_spawn_file_actions_addopen(&streams, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(name.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &streams, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&streams);
    if (spawned != 0) return std::string("cannot start xdg-open: ") + std::strerror(spawned);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::string("cannot wait for xdg-open: ") + std::strerror(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    const std::string failure = WIFEXITED(status) ? "xdg-open failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                                                  : "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
    const std::string why = errors ? FirstLine(errors.get()) : std::string();
    return why.empty() ? failure : failure + ": " + why;
}

}  // namespace murvatel::sim
