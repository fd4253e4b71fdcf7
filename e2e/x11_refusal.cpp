// For e2e/run-x11: murvatel's X11 desktop asked about a CRTC that does not
// exist, as when one goes between the server's list and the question about
// it. Prints whether the read was refused and the monitors it gave, then
// the monitors read again after the next TakeEvents; exit 0. Xlib's own
// error handler would end it at the question with exit code 1.
#include <cstdio>
#include <vector>

#include "desktop/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

void PrintMonitors(murvatel::X11Desktop& desktop) {
    for (const murvatel::ListedMonitor& monitor : desktop.Monitors().All()) {
        std::printf("monitor %d %d %d %d\n", monitor.rect.Left, monitor.rect.Top, monitor.rect.Right, monitor.rect.Bottom);
    }
}

}  // namespace

int main() {
    const auto desktop = murvatel::X11Desktop::Connect(u"");
    if (!desktop) {
        std::fputs("x11_refusal: cannot open the X display\n", stderr);
        return 2;
    }
    Display* display = desktop->Connection();
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources || resources->ncrtc < 1) {
        std::fputs("x11_refusal: the server lists no CRTC\n", stderr);
        return 2;
    }
    // An id of this connection's own that names nothing yet, before the
    // server's first CRTC; the others left out, so that the read again shows.
    const std::vector<unsigned long> crtcs{XAllocID(display), resources->crtcs[0]};
    XRRFreeScreenResources(resources);
    desktop->Monitors();
    std::puts(desktop->ReadLayoutOf(crtcs) ? "answered" : "refused");
    PrintMonitors(*desktop);
    std::puts("after TakeEvents:");
    desktop->TakeEvents();
    PrintMonitors(*desktop);
    return 0;
}
