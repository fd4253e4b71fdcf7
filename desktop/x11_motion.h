// Word from the X server that the pointer may have moved, for a program
// that sleeps while it rests: raw motion of every device (XInput 2.1 or
// later) on the desktop's own connection, where X11Desktop::TakeEvents reads
// it, and every other program's warp, recorded (RECORD) on a connection of
// its own. A warp makes no device motion, and a device pushed against an
// edge moves no pointer: each is seen only one of these ways.
#pragma once

#include "desktop/x11_desktop.h"

struct _XDisplay;

namespace murvatel {

class X11Motion {
public:
    // Asks the desktop's server for both; what it lacks is left out, warps
    // also when there is no device motion to be had.
    explicit X11Motion(X11Desktop& desktop);
    ~X11Motion();
    X11Motion(const X11Motion&) = delete;
    X11Motion& operator=(const X11Motion&) = delete;

    bool HearsDevices() const { return hearsDevices_; }
    bool HearsWarps() const { return recording_ != nullptr; }
    // The recording connection's file descriptor, readable when a warp was
    // recorded; -1 without one.
    int WarpFd() const;
    // Reads what was recorded so far, without blocking; true when another
    // program warped the pointer since the last call. A lost connection
    // ends the process, as on the desktop's own.
    bool TakeWarps();

private:
    _XDisplay* display_;
    bool hearsDevices_ = false;
    _XDisplay* recording_ = nullptr;
    unsigned long context_ = 0;
    bool warped_ = false;
};

}  // namespace murvatel
