// murvatel for X11 desktops: every 50 ms one look at the pointer while it
// may be moving, and one wait with no timeout while it rests, on one thread,
// until a signal ends it or the X server goes away.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "desktop/checked.h"
#include "desktop/session.h"
#include "desktop/x11_desktop.h"
#include "desktop/x11_motion.h"
#include "settings/options.h"
#include "shell/x11/tick_pace.h"
#include "unstick/cursor_watch.h"
#include "version.h"

namespace {

using Clock = std::chrono::steady_clock;
// The map of the live desktop, which says where the pointer sticks and what
// helps there.
constexpr const char* MapCommand = "murvatel-sim --map map.svg --open --this-desktop";

constexpr auto TickInterval = std::chrono::milliseconds(murvatel::TickIntervalMs);

constexpr const char* Usage = R"(usage: murvatel [corners] [lag [MS]]
Carries the pointer onto the next monitor where it would stop: where two
monitors touch only at a corner, at the corner where an edge ends within a
pixel or two of where the neighbour's begins, across a gap of one pixel, and
when it moves slowly and its next step would land on another monitor. Where
a side faces a monitor that is not straight across (offset by more than two
pixels), the pointer stops with or without murvatel: line the monitors up in
the display settings, or use a tool that maps monitors by their physical
size. murvatel-sim --map map.svg --this-desktop --open shows where it helps.
Runs until SIGINT, SIGTERM or SIGHUP ends it; X11 sessions only.

  corners   act only in small blocks at the four corners of each monitor
  lag MS    wait at least MS milliseconds between two jumps (500 when MS is
            missing or 0)

The words are read from the whole command line, in any case, with all but
letters and digits dropped. See murvatel(1).
)";

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// The program's own path and its arguments, joined by spaces, as one
// command line. Bytes are widened one by one: the option reader keeps only
// ASCII letters and digits, and no byte of a multi-byte UTF-8 character is
// one, so decoding would change nothing it reads.
std::u16string CommandLine(int argc, char** argv) {
    std::u16string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += u' ';
        for (const char* c = argv[i]; *c; ++c) line += static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    return line;
}

// Whether the session's autostart entry started it: its Exec line sets
// MURVATEL_AUTOSTART. A variable, not a word, as every word of the command
// line is read for the options.
bool StartedAtLogIn() {
    const char* autostart = std::getenv("MURVATEL_AUTOSTART");
    return autostart && *autostart;
}

// SIGINT, SIGTERM and SIGHUP are held back except while the loop waits, so
// a stop can never slip in between the check and the wait.
sigset_t HoldStopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    struct sigaction action{};
    action.sa_handler = RequestStop;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stops, signal);
        sigaction(signal, &action, nullptr);
    }
    sigset_t waiting;
    sigprocmask(SIG_BLOCK, &stops, &waiting);
    return waiting;
}

// Takes all that the server has told so far, on both connections; true when
// any of it may mean the pointer moved.
bool TakeWord(murvatel::X11Desktop& desktop, murvatel::X11Motion& motion) {
    const bool events = desktop.TakeEvents();
    const bool warps = motion.TakeWarps();
    return events || warps;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the one argument: anywhere else these are words like any other.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("murvatel " MURVATEL_VERSION);
        return 0;
    }
    // Under Wayland the X display, if any, is Xwayland's, which cannot move
    // the pointer of the session; running on would only look like working.
    // Started by the session's autostart entry, which runs it at every
    // log-in, Wayland ones too, that is no error: it ends with code 0.
    if (const char* session = std::getenv("XDG_SESSION_TYPE"); session && std::string_view(session) == "wayland") {
        const bool atLogIn = StartedAtLogIn();
        std::fputs(atLogIn ? "murvatel: not started with this session: " : "murvatel: ", stderr);
        std::fputs("Wayland does not let programs move the pointer; murvatel works only in X11 sessions", stderr);
        const murvatel::SessionDesktop desktop = murvatel::CurrentDesktop();
        switch (desktop) {
            case murvatel::SessionDesktop::Gnome:
                std::fputs("; on GNOME its extension does the work: gnome-extensions enable murvatel@murvatel.github.io "
                           "(from the package gnome-shell-extension-murvatel), then log out and in",
                           stderr);
                break;
            case murvatel::SessionDesktop::Kde:
                std::fprintf(stderr,
                             "; on KDE Plasma, KWin holds the pointer at a corner between monitors until its corner "
                             "barrier is turned off (System Settings, Screen Edges, \"Corner barrier\"); %s shows where "
                             "it sticks",
                             MapCommand);
                break;
            case murvatel::SessionDesktop::Sway:
            case murvatel::SessionDesktop::Hyprland:
                std::fprintf(stderr, "; on %s, %s shows where the pointer sticks between monitors",
                             desktop == murvatel::SessionDesktop::Sway ? "sway" : "Hyprland", MapCommand);
                break;
            case murvatel::SessionDesktop::Other: break;
        }
        std::fputs("\n", stderr);
        return atLogIn ? 0 : 1;
    }
    const std::u16string commandLine = CommandLine(argc, argv);
    murvatel::Settings settings;
    try {
        settings = murvatel::ReadOptions(commandLine);
    } catch (const murvatel::EIntOverflow& error) {
        // The only number the option reader counts is the lag.
        std::fprintf(stderr, "murvatel: %s: the lag is at most 2147483599 ms\n", error.what());
        return 1;
    }

    const auto desktop = murvatel::X11Desktop::Connect(commandLine);
    if (!desktop) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "murvatel: cannot open the X display %s\n",
                     name && *name ? name : "(DISPLAY is not set)");
        return 1;
    }
    if (!desktop->ReadsRandr()) {
        std::fputs("murvatel: the X server has no RandR 1.3 or later: the whole screen is taken as one monitor\n", stderr);
    }
    murvatel::X11Motion motion(*desktop);
    if (!motion.HearsDevices()) {
        std::fputs("murvatel: the X server has no XInput 2.1 or later: the pointer is looked at every 50 ms, also while it rests\n", stderr);
    } else if (!motion.HearsWarps()) {
        std::fputs("murvatel: the X server has no RECORD extension: a warp of the pointer by another program is seen at the next motion of a device\n", stderr);
    }
    const sigset_t waiting = HoldStopSignals();
    murvatel::TickPace pace(motion.HearsDevices());
    murvatel::WatchState watch;
    bool errorReported = false;
    auto nextTick = Clock::now() + TickInterval;

    while (!stopRequested) {
        // Ticking, only the clock wakes it: word from the server waits for
        // the next tick. At rest, only the server's word does.
        int ready = 0;
        if (pace.Ticking()) {
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(nextTick - Clock::now());
            const timespec timeout{0, std::max<long>(0, static_cast<long>(wait.count()))};
            ready = ppoll(nullptr, 0, &timeout, &waiting);
        } else {
            pollfd connections[]{{desktop->ConnectionFd(), POLLIN, 0}, {motion.WarpFd(), POLLIN, 0}};
            ready = ppoll(connections, 2, nullptr, &waiting);
        }
        if (ready < 0 && errno != EINTR) break;
        if (stopRequested) break;
        if (TakeWord(*desktop, motion)) {
            // Woken from the rest: the first tick looks at once.
            if (!pace.Ticking()) nextTick = Clock::now();
            pace.Told();
        }
        if (!pace.Ticking() || Clock::now() < nextTick) continue;

        // A tick that fails ticks on, as one that moved the pointer does.
        murvatel::TickOutcome outcome = murvatel::TickOutcome::Move;
        try {
            outcome = murvatel::CheckCursor(*desktop, settings, watch);
        } catch (const std::exception& error) {
            // Said once: the same error would come back on every tick.
            if (!std::exchange(errorReported, true)) std::fprintf(stderr, "murvatel: %s.\n", error.what());
        }
        // Word that came with the tick's replies tells of the time before
        // it; taking it now also empties Xlib's queue before a wait.
        if (TakeWord(*desktop, motion)) pace.Told();
        pace.Ticked(outcome);
        // Ticks missed while the machine slept are not made up.
        nextTick = std::max(nextTick + TickInterval, Clock::now());
    }
    return 0;
}
