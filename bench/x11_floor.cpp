// The floor of a 50 ms pointer poller on X11: sleep, ask for the pointer
// once, compare it with the last position. Nothing can watch the pointer
// for less; murvatel's idle cost is measured against this.
#include <cstdio>
#include <ctime>

#include "unstick/cursor_watch.h"

// After our own headers: Xlib defines None as a macro.
#include <X11/Xlib.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x11_floor: cannot open the X display\n", stderr);
        return 1;
    }
    const Window rootWindow = DefaultRootWindow(display);
    int lastX = 0, lastY = 0;
    for (;;) {
        const timespec tick{0, murvatel::TickIntervalMs * 1'000'000L};
        nanosleep(&tick, nullptr);
        Window root, child;
        int x, y, windowX, windowY;
        unsigned int buttons;
        XQueryPointer(display, rootWindow, &root, &child, &x, &y, &windowX, &windowY, &buttons);
        if (x != lastX || y != lastY) lastX = x, lastY = y;
    }
}
