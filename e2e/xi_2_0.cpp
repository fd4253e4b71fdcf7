// Preloaded into murvatel by e2e/run-x11, it stands in for libXi's
// XIQueryVersion as a server with XInput 2.0 only would answer: Xorg has no
// option to leave its XInputExtension out or to offer an older version.
#include <X11/Xlib.h>

extern "C" Status XIQueryVersion(Display*, int* major, int* minor) {
    *major = 2;
    *minor = 0;
    return Success;
}
