// Runs one path of the cursor watch over and over on the simulated desktop,
// so that bench/callgrind can count the instructions of a single tick. Each
// tick starts from the same state; the resetting happens outside
// CheckCursor, where callgrind does not count.
// Usage: murvatel_tick_cost rest|interior|edge|corner|jump [TICKS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "desktop/simulated_desktop.h"
#include "settings/options.h"
#include "unstick/cursor_watch.h"

namespace {

using namespace murvatel;

struct Path {
    const char* name;
    ScreenPoint cursor;
    ScreenPoint lastPos;
    bool lag;
};

// On monitor A = (0, 0, 1920, 1080), with B = (1920, 1080, 3840, 2160) beyond
// A's bottom-right corner only.
constexpr Path Paths[] = {
    {"rest", {1000, 500}, {1000, 500}, false},      // at LastPos: one cursor read
    {"interior", {1010, 500}, {1000, 500}, false},  // projection (1020, 500) stays on A; no class
    {"edge", {1919, 500}, {1880, 500}, false},      // right edge: one probe, (1921, 500), misses
    {"corner", {0, 0}, {40, 40}, false},            // top-left corner: three probes miss
    {"jump", {1919, 1079}, {1880, 1079}, true},     // probe 1 lands on B; cool-down over, both clock reads
};

const char* OpName(SimulatedDesktop::Op op) {
    using Op = SimulatedDesktop::Op;
    switch (op) {
        case Op::GetCursorPos: return "GetCursorPos";
        case Op::MonitorFromPoint: return "MonitorFromPoint";
        case Op::GetMonitorInfoW: return "GetMonitorInfoW";
        case Op::SetCursorPos: return "SetCursorPos";
        case Op::GetCommandLineW: return "GetCommandLineW";
        case Op::Now: return "Now";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    const Path* path = nullptr;
    for (const Path& candidate : Paths) {
        if (argc > 1 && std::strcmp(argv[1], candidate.name) == 0) path = &candidate;
    }
    const long ticks = argc > 2 ? std::atol(argv[2]) : 1000;
    if (!path || ticks <= 0) {
        std::fprintf(stderr, "usage: murvatel_tick_cost rest|interior|edge|corner|jump [TICKS]\n");
        return 2;
    }

    SimulatedDesktop desktop;
    desktop.AddMonitor({0, 0, 1920, 1080});
    desktop.AddMonitor({1920, 1080, 3840, 2160});
    const Settings settings = ReadOptions(path->lag ? u"murvatel.exe lag 500" : u"murvatel.exe");
    WatchState watch;
    for (long i = 0; i < ticks; ++i) {
        desktop.cursor = path->cursor;
        watch.LastPos = path->lastPos;
        desktop.clockMs += 1000;  // past the 500 ms cool-down on every tick
        desktop.calls.clear();
        CheckCursor(desktop, settings, watch);
    }

    // The calls of one tick, for the table.
    for (std::size_t i = 0; i < desktop.calls.size(); ++i) {
        std::printf("%s%s", i ? ", " : "", OpName(desktop.calls[i].op));
    }
    std::printf("\n");
}
