#include "desktop/x11_desktop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "desktop/day_clock.h"
#include "desktop/local_clock.h"

// After our own headers: Xlib defines None as a macro.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace murvatel {
namespace {

// Both murvatel and murvatel-sim --this-desktop connect through here, so the
// message names whichever program it is.
[[noreturn]] int ConnectionLost(Display*) {
    std::fprintf(stderr, "%s: the connection to the X server was lost\n", program_invocation_short_name);
    std::exit(1);
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Connect(std::u16string commandLine) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    XSetIOErrorHandler(ConnectionLost);
    return std::unique_ptr<X11Desktop>(new X11Desktop(display, std::move(commandLine)));
}

X11Desktop::X11Desktop(Display* display, std::u16string commandLine)
    : display_(display), root_(DefaultRootWindow(display)), commandLine_(std::move(commandLine)) {
    int errorBase = 0;
    if (XRRQueryExtension(display_, &randrEventBase_, &errorBase)) {
        XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
}

X11Desktop::~X11Desktop() { XCloseDisplay(display_); }

int X11Desktop::ConnectionFd() const { return ConnectionNumber(display_); }

bool X11Desktop::TakeEvents() {
    // Replies read during a tick can bring events along into Xlib's queue,
    // where polling the connection no longer sees them: look there too.
    bool told = false;
    while (XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XRRUpdateConfiguration(&event);
        if (event.type == randrEventBase_ + RRScreenChangeNotify || event.type == randrEventBase_ + RRNotify) {
            layoutChanged_ = true;
        }
        told = true;
    }
    // A layout that could not be read is tried again on the next tick, not
    // left empty until the server reports a change.
    layoutChanged_ = layoutChanged_ || layoutUnread_;
    return told;
}

const MonitorList& X11Desktop::Monitors() {
    if (std::exchange(layoutChanged_, false)) layoutUnread_ = !ReadLayout();
    return monitors_;
}

bool X11Desktop::ReadLayout() {
    monitors_.Clear();
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources) return false;
    bool complete = true;
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, resources->crtcs[i]);
        if (!crtc) {
            complete = false;
            continue;
        }
        if (crtc->mode != None && crtc->noutput > 0) {
            // The CRTC's id is stable while it is active.
            monitors_.Add(static_cast<MonitorHandle>(resources->crtcs[i]),
                          {crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
                           crtc->y + static_cast<int>(crtc->height)});
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return complete;
}

MonitorHandle X11Desktop::PrimaryCrtc() {
    // MonitorHandle{}, our None, which Xlib's macro of that name hides: no CRTC.
    const RROutput primary = XRRGetOutputPrimary(display_, root_);
    if (primary == None) return MonitorHandle{};
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources) return MonitorHandle{};
    XRROutputInfo* output = XRRGetOutputInfo(display_, resources, primary);
    const MonitorHandle crtc = output ? static_cast<MonitorHandle>(output->crtc) : MonitorHandle{};
    if (output) XRRFreeOutputInfo(output);
    XRRFreeScreenResources(resources);
    return crtc;
}

std::vector<MonitorRect> X11Desktop::MonitorsPrimaryFirst() {
    const MonitorHandle primary = PrimaryCrtc();
    std::vector<MonitorRect> rects;
    for (const ListedMonitor& monitor : Monitors().All()) {
        rects.insert(monitor.handle == primary ? rects.begin() : rects.end(), monitor.rect);
    }
    return rects;
}

std::optional<ScreenPoint> X11Desktop::GetCursorPos() {
    Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int buttons;
    // False when the pointer is on another screen of the display.
    if (!XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons)) {
        return std::nullopt;
    }
    return ScreenPoint{rootX, rootY};
}

MonitorHandle X11Desktop::MonitorFromPoint(ScreenPoint point) { return Monitors().Find(point); }

std::optional<MonitorRect> X11Desktop::GetMonitorInfoW(MonitorHandle handle) { return Monitors().Find(handle); }

void X11Desktop::SetCursorPos(ScreenPoint point) {
    XWarpPointer(display_, None, root_, 0, 0, 0, 0, point.X, point.Y);
    XFlush(display_);
}

std::u16string X11Desktop::GetCommandLineW() { return commandLine_; }

double X11Desktop::Now() { return DaysFromMs(LocalClockMs()); }

}  // namespace murvatel
