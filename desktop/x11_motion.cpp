#include "desktop/x11_motion.h"

#include <utility>

// After our own headers: Xlib defines None as a macro.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/record.h>

namespace murvatel {
namespace {

// Raw events reach the root also during another client's grab only from
// XInput 2.1 on; with 2.0 they would stop whenever a menu is open.
bool SelectRawMotion(Display* display, int& inputOpcode) {
    int event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &inputOpcode, &event, &error)) return false;
    int major = 2, minor = 1;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) return false;
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    return true;
}

// Set only while the recording is set up: a server that refuses a step
// leaves the program without it instead of ending it.
bool refused = false;
int NoteRefusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

// Each warp request of another client, as RECORD passes it on.
void NoteWarp(XPointer warped, XRecordInterceptData* data) {
    if (data->category == XRecordFromClient) *reinterpret_cast<bool*>(warped) = true;
    XRecordFreeData(data);
}

// A context over every client, present and future, for the core WarpPointer
// request and XInput's XIWarpPointer, with our own connection's client left
// out so that our jumps are not taken for another program's. The display
// sets it up; the recording connection then carries nothing else. The
// context, or 0 when the server has no RECORD or refused it.
XRecordContext RecordWarps(Display* display, int inputOpcode, Display* recording, bool* warped) {
    // Asked first, as XRecordQueryVersion prints a line of its own when the
    // server has no RECORD.
    int opcode = 0, event = 0, error = 0, major = 0, minor = 0;
    if (!XQueryExtension(display, "RECORD", &opcode, &event, &error) || !XRecordQueryVersion(display, &major, &minor)) {
        return 0;
    }
    XRecordRange* ranges[] = {XRecordAllocRange(), XRecordAllocRange()};
    if (!ranges[0] || !ranges[1]) return 0;
    ranges[0]->core_requests = {X_WarpPointer, X_WarpPointer};
    const auto input = static_cast<unsigned char>(inputOpcode);
    ranges[1]->ext_requests.ext_major = {input, input};
    ranges[1]->ext_requests.ext_minor = {X_XIWarpPointer, X_XIWarpPointer};
    XRecordClientSpec everyone = XRecordAllClients;

    refused = false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(NoteRefusal);
    const XRecordContext context = XRecordCreateContext(display, 0, &everyone, 1, ranges, 2);
    // Any resource of a client names it: the default GC is ours.
    XRecordClientSpec ourselves = XGContextFromGC(DefaultGC(display, DefaultScreen(display)));
    if (context) XRecordUnregisterClients(display, context, &ourselves, 1);
    XSync(display, False);
    XSetErrorHandler(previous);
    XFree(ranges[0]);
    XFree(ranges[1]);
    if (context && !refused && XRecordEnableContextAsync(recording, context, NoteWarp, reinterpret_cast<XPointer>(warped))) {
        return context;
    }
    if (context) XRecordFreeContext(display, context);
    return 0;
}

}  // namespace

X11Motion::X11Motion(X11Desktop& desktop) : display_(desktop.Connection()) {
    int inputOpcode = 0;
    hearsDevices_ = SelectRawMotion(display_, inputOpcode);
    if (!hearsDevices_) return;
    recording_ = XOpenDisplay(DisplayString(display_));
    if (!recording_) return;
    context_ = RecordWarps(display_, inputOpcode, recording_, &warped_);
    if (!context_) XCloseDisplay(std::exchange(recording_, nullptr));
}

X11Motion::~X11Motion() {
    if (!recording_) return;
    // The server reads nothing more from a recording connection until its
    // context is disabled, so closing it first would wait for ever.
    XRecordDisableContext(display_, context_);
    XRecordFreeContext(display_, context_);
    XSync(display_, False);
    XCloseDisplay(recording_);
}

int X11Motion::WarpFd() const { return recording_ ? ConnectionNumber(recording_) : -1; }

bool X11Motion::TakeWarps() {
    if (recording_) XRecordProcessReplies(recording_);
    return std::exchange(warped_, false);
}

}  // namespace murvatel
