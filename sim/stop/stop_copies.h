// What --stop does on Windows, over the few system calls it makes, so that
// a test can stage what Windows cannot be made to do on cue: a process id
// reused by another program, or a window handle by another window, between
// the listing of the windows and the close message.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace murvatel::sim {

class StopSystem {
public:
    enum class Process : std::uintptr_t { None = 0 };
    enum class Window : std::uintptr_t {};
    struct ApplicationWindow {
        std::uint32_t processId;
        Window window;
    };
    struct Opened {
        Process process = Process::None;  // None when it cannot be opened at all
        std::string cannotEnd;            // why it was opened for the check alone, when it was
    };

    virtual ~StopSystem() = default;
    // Each process with a top-level window of murvatel.exe's application
    // class on this desktop, with one of its windows.
    virtual std::vector<ApplicationWindow> ApplicationWindows() = 0;
    // Opens the process with the rights for the check, the wait and the
    // end; failing that, for the check alone, saying why.
    virtual Opened Open(std::uint32_t processId) = 0;
    // Whether the opened process runs a file named murvatel.exe as this user.
    virtual bool IsUsersMurvatel(Process process) = 0;
    // The id of the process the window belongs to now; 0 when it has gone.
    virtual std::uint32_t WindowProcess(Window window) = 0;
    virtual void PostClose(Window window) = 0;
    // Waits at most ms for the process to end; true when it has.
    virtual bool WaitFor(Process process, std::uint32_t ms) = 0;
    // Ends the process by force; why not, when that fails.
    virtual std::optional<std::string> Terminate(Process process) = 0;
    virtual void Close(Process process) = 0;
    // Milliseconds on a clock that never goes back.
    virtual std::uint64_t NowMs() = 0;
};

// How long the copies have to answer the close message, all together, and
// how long one ended by force has to go.
constexpr std::uint32_t CloseWaitMs = 2000;
constexpr std::uint32_t ForceWaitMs = 1000;

// Ends the user's copies of murvatel.exe: each process is opened once, and
// checked, waited for and ended on that one handle, which keeps its id
// from being reused meanwhile; the close message goes to its window only
// while the window still belongs to it. A copy still running after the
// wait is ended by force. Says on out what it did, or on errors what it
// could not do; returns the exit code: 0 when every copy ended (or none
// ran), 1 otherwise.
int StopCopies(StopSystem& system, std::ostream& out, std::ostream& errors);

}  // namespace murvatel::sim
