// A hand that never rests: moves the cursor with SetCursorPos every 10 ms,
// STEP pixels along each axis toward the next point of a closed path, and
// holds it on each point of the path for PAUSE ms, setting it there again on
// every step, as a user pushing into a corner does.
// Usage: walker SECONDS STEP PAUSE X,Y X,Y ...
// At the end it prints how many steps it made and how many times it found
// the cursor where it had not put it: the moves of another program.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    int seconds = 0, step = 0, pause = 0;
    std::vector<POINT> path;
    if (argc >= 5) {
        seconds = std::atoi(argv[1]), step = std::atoi(argv[2]), pause = std::atoi(argv[3]);
        for (int i = 4; i < argc; ++i) {
            POINT point;
            if (std::sscanf(argv[i], "%ld,%ld", &point.x, &point.y) == 2) path.push_back(point);
        }
    }
    if (seconds <= 0 || step <= 0 || pause < 0 || path.size() + 4 != static_cast<std::size_t>(argc)) {
        std::fputs("usage: walker SECONDS STEP PAUSE X,Y X,Y ...\n", stderr);
        return 2;
    }
    // Wine routes cursor calls of a process nowhere until it has asked for
    // the desktop window once.
    GetDesktopWindow();
    const ULONGLONG end = GetTickCount64() + 1000ULL * static_cast<ULONGLONG>(seconds);
    POINT at = path[0];
    std::size_t next = 1 % path.size();
    int held = 0, steps = 0, movedByOthers = 0;
    SetCursorPos(at.x, at.y);
    while (GetTickCount64() < end) {
        Sleep(10);
        POINT seen;
        if (GetCursorPos(&seen) && (seen.x != at.x || seen.y != at.y)) ++movedByOthers;
        const POINT goal = path[next];
        if (at.x == goal.x && at.y == goal.y) {
            held += 10;
            if (held >= pause) held = 0, next = (next + 1) % path.size();
        } else {
            at.x += std::clamp(goal.x - at.x, -static_cast<LONG>(step), static_cast<LONG>(step));
            at.y += std::clamp(goal.y - at.y, -static_cast<LONG>(step), static_cast<LONG>(step));
        }
        SetCursorPos(at.x, at.y);
        ++steps;
    }
    std::printf("%d steps, %d moved by another program\n", steps, movedByOthers);
}
