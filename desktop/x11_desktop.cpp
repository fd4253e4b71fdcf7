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

// The requests the server has refused so far, on any connection. A CRTC can
// go between the list of CRTCs and the question about it (a dock's display
// unplugged), and the server then refuses the question; Xlib's own handler
// would end the process for it. A layout read that met a refusal is read
// again instead.
unsigned long refusals = 0;

int NoteRefusal(Display*, XErrorEvent*) {
    ++refusals;
    return 0;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Connect(std::u16string commandLine) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    XSetErrorHandler(NoteRefusal);
    XSetIOErrorHandler(ConnectionLost);
    return std::unique_ptr<X11Desktop>(new X11Desktop(display, std::move(commandLine)));
}

X11Desktop::X11Desktop(Display* display, std::u16string commandLine)
    : display_(display), root_(DefaultRootWindow(display)), commandLine_(std::move(commandLine)) {
    // Asked once: each RandR call on a server without it has Xlib print a
    // line of its own. 1.3 brings the current layout without a probe of the
    // outputs, and the primary output.
    int errorBase = 0, major = 0, minor = 0;
    readsRandr_ = XRRQueryExtension(display_, &randrEventBase_, &errorBase) &&
                  XRRQueryVersion(display_, &major, &minor) && (major > 1 || (major == 1 && minor >= 3));
    if (readsRandr_) {
        XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
}

X11Desktop::~X11Desktop() { XCloseDisplay(display_); }

int X11Desktop::ConnectionFd() const { return ConnectionNumber(display_); }

bool X11Desktop::TakeEvents() {
    TakeQueued(QueuedAfterReading);
    // A layout that could not be read is tried again on the next tick, not
    // left empty until the server reports a change.
    layoutChanged_ = layoutChanged_ || layoutUnread_;
    return std::exchange(told_, false);
}

void X11Desktop::TakeQueued(int mode) {
    // Replies read during a tick can bring events along into Xlib's queue,
    // where polling the connection no longer sees them: look there too.
    while (XEventsQueued(display_, mode) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        told_ = true;
        if (!readsRandr_) continue;
        XRRUpdateConfiguration(&event);
        if (event.type == randrEventBase_ + RRScreenChangeNotify || event.type == randrEventBase_ + RRNotify) {
            layoutChanged_ = true;
        }
    }
}

const MonitorList& X11Desktop::Monitors() {
    // The pointer this tick read came in a reply behind every event the
    // server sent before it: word of a new layout among them means the
    // pointer already moved in that layout, which is read before the
    // rules look at it. The word itself is told at the next TakeEvents.
    TakeQueued(QueuedAlready);
    if (std::exchange(layoutChanged_, false)) layoutUnread_ = !ReadLayout();
    return monitors_;
}

bool X11Desktop::ReadLayoutOf(const std::vector<unsigned long>& crtcs) {
    layoutUnread_ = !ReadLayout(&crtcs);
    return !layoutUnread_;
}

bool X11Desktop::ReadLayout(const std::vector<unsigned long>* givenCrtcs) {
    monitors_.Clear();
    if (!readsRandr_) {
        // The screen as one monitor: its size cannot change without RandR.
        const int screen = DefaultScreen(display_);
        monitors_.Add(static_cast<MonitorHandle>(root_), {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)});
        return true;
    }
    const unsigned long refusalsBefore = refusals;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources) return false;
    const RRCrtc* crtcs = givenCrtcs ? givenCrtcs->data() : resources->crtcs;
    const std::size_t count = givenCrtcs ? givenCrtcs->size() : static_cast<std::size_t>(resources->ncrtc);
    bool complete = true;
    for (std::size_t i = 0; i < count; ++i) {
        // Null when the server refused the question.
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, crtcs[i]);
        if (!crtc) {
            complete = false;
            continue;
        }
        if (crtc->mode != None && crtc->noutput > 0) {
            // The CRTC's id is stable while it is active.
            monitors_.Add(static_cast<MonitorHandle>(crtcs[i]),
                          {crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
                           crtc->y + static_cast<int>(crtc->height)});
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    monitors_.DropMirrored();
    return complete && refusals == refusalsBefore;
}

std::optional<MonitorRect> X11Desktop::PrimaryRect() {
    if (!readsRandr_) return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(display_, root_);
    if (primary == None) return std::nullopt;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources) return std::nullopt;
    std::optional<MonitorRect> rect;
    if (XRROutputInfo* output = XRRGetOutputInfo(display_, resources, primary)) {
        if (output->crtc != None) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, output->crtc)) {
                rect = MonitorRect{crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
                                   crtc->y + static_cast<int>(crtc->height)};
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return rect;
}

std::vector<MonitorRect> X11Desktop::MonitorsPrimaryFirst() {
    // The primary's CRTC may have been left out as a mirror: the monitor
    // that holds it stands for it.
    const std::optional<MonitorRect> primary = PrimaryRect();
    std::vector<MonitorRect> rects;
    bool primaryPlaced = false;
    for (const ListedMonitor& monitor : Monitors().All()) {
        const bool first = primary && Within(*primary, monitor.rect) && !std::exchange(primaryPlaced, true);
        rects.insert(first ? rects.begin() : rects.end(), monitor.rect);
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
