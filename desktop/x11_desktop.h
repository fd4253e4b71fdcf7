// The desktop of an X server: the pointer on the root window and the
// monitors as RandR's active CRTCs, the areas the server confines the
// pointer to, less those that mirror part of another; on a server without
// RandR, the screen as one monitor. Xlib's headers stay inside the implementation: their macros
// (None among them) would clash with ours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "desktop/monitor_list.h"

struct _XDisplay;

namespace murvatel {

class X11Desktop final : public Desktop {
public:
    // Connects to the display that DISPLAY names; nothing when that fails.
    // When the connection is lost later, the process says so on standard
    // error and ends with exit code 1. A request the server refuses (an
    // X error) is noted and ends nothing.
    static std::unique_ptr<X11Desktop> Connect(std::u16string commandLine);
    ~X11Desktop();

    // The connection, for what else the program asks of the same server.
    _XDisplay* Connection() const { return display_; }
    // Whether the server has RandR 1.3 or later, which the monitors are
    // read from; without it the screen is one monitor.
    bool ReadsRandr() const { return readsRandr_; }
    // The connection's file descriptor, readable when the server has sent something.
    int ConnectionFd() const;
    // Takes the events the server has sent, without blocking; true when
    // there was any: a layout change or another event selected on the
    // connection. Called between ticks only, so the monitors stay the same
    // within a tick; a new layout is read on the first look-up after a
    // change, or after a tick on which reading it failed. A lost connection
    // ends the process here.
    bool TakeEvents();
    // The active CRTCs in the order the server lists them, each with its id
    // as the handle, less those within another (MonitorList::DropMirrored);
    // read again on the first call after a layout change, also one told of
    // by events that came in during the tick. Empty, or short of the CRTCs
    // that could not be read, when reading fails.
    const MonitorList& Monitors();

    // Reads the layout as a layout change does, from the CRTCs given in
    // place of the server's list: for a check that asks for a CRTC that
    // has gone. False when the server refused a question (the read is then
    // made again after the next TakeEvents); the CRTCs it answered for are
    // the monitors.
    bool ReadLayoutOf(const std::vector<unsigned long>& crtcs);

    // Every monitor's rectangle: the one that holds the primary output's
    // CRTC first, then the others in the order RandR lists their CRTCs (that
    // order alone when no output is primary).
    std::vector<MonitorRect> MonitorsPrimaryFirst();

    std::optional<ScreenPoint> GetCursorPos() override;
    MonitorHandle MonitorFromPoint(ScreenPoint point) override;
    std::optional<MonitorRect> GetMonitorInfoW(MonitorHandle monitor) override;
    void SetCursorPos(ScreenPoint point) override;
    std::u16string GetCommandLineW() override;
    double Now() override;

private:
    X11Desktop(_XDisplay* display, std::u16string commandLine);
    // The rectangle of the primary output's CRTC, or none.
    std::optional<MonitorRect> PrimaryRect();
    // Takes the events in Xlib's queue, reading the connection first when
    // mode is QueuedAfterReading: notes a layout change and that there was
    // word at all.
    void TakeQueued(int mode);
    // Lists the active CRTCs afresh, the server's or those given; false
    // when the server's answers were missing for all or some of them.
    bool ReadLayout(const std::vector<unsigned long>* givenCrtcs = nullptr);

    _XDisplay* display_;
    unsigned long root_;
    bool readsRandr_ = false;
    int randrEventBase_ = 0;
    std::u16string commandLine_;
    MonitorList monitors_;
    bool layoutChanged_ = true;
    bool layoutUnread_ = false;
    bool told_ = false;
};

}  // namespace murvatel
