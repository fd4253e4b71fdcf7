#include "sim/stop/stop_copies.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace murvatel::sim {
namespace {

// What a process id names when --stop opens it.
struct Program {
    bool usersMurvatel = true;    // murvatel.exe run by this user
    std::string cannotEnd;        // opened for the check alone, for this reason
    bool answersClose = true;     // ends at the close message to its window
    std::string terminateFails;   // why TerminateProcess fails, if it does
};

// A desktop staged call by call: the windows as listed, what each id names
// by the time it is opened, and whose each window is by the time the close
// message would go, so that ids and windows can change hands in between.
// A process handle is written "P" and the id it was opened for.
class StagedStop final : public StopSystem {
public:
    std::vector<ApplicationWindow> windows;
    std::map<std::uint32_t, Program> programs;
    std::map<std::uintptr_t, std::uint32_t> windowOwners;
    std::string calls;

    std::vector<ApplicationWindow> ApplicationWindows() override { return windows; }

    Opened Open(std::uint32_t id) override {
        Call("open " + std::to_string(id));
        const auto program = programs.find(id);
        if (program == programs.end()) return {};
        return {static_cast<Process>(id), program->second.cannotEnd};
    }
    bool IsUsersMurvatel(Process process) override {
        Call("check " + Name(process));
        return programs.at(Id(process)).usersMurvatel;
    }
    std::uint32_t WindowProcess(Window window) override {
        const auto owner = windowOwners.find(static_cast<std::uintptr_t>(window));
        return owner == windowOwners.end() ? 0 : owner->second;
    }
    void PostClose(Window window) override {
        const std::uint32_t owner = WindowProcess(window);
        Call("close message to W" + std::to_string(static_cast<std::uintptr_t>(window)) + " of " + std::to_string(owner));
        if (programs.contains(owner) && programs[owner].answersClose) ended_.insert(owner);
    }
    bool WaitFor(Process process, std::uint32_t ms) override {
        Call("wait " + Name(process) + " " + std::to_string(ms) + " ms");
        if (ended_.contains(Id(process))) return true;
        now_ += ms;
        return false;
    }
    std::optional<std::string> Terminate(Process process) override {
        Call("terminate " + Name(process));
        const Program& program = programs.at(Id(process));
        if (!program.terminateFails.empty()) return program.terminateFails;
        ended_.insert(Id(process));
        return std::nullopt;
    }
    void Close(Process process) override { Call("close " + Name(process)); }
    std::uint64_t NowMs() override { return now_; }

private:
    static std::uint32_t Id(Process process) { return static_cast<std::uint32_t>(process); }
    static std::string Name(Process process) { return "P" + std::to_string(Id(process)); }
    void Call(const std::string& call) { calls += (calls.empty() ? "" : "; ") + call; }

    std::set<std::uint32_t> ended_;
    std::uint64_t now_ = 1'000'000;
};

// The programs an id can name, besides a copy that answers: another
// program, a copy that never answers the close message, one run as
// administrator, and one that not even TerminateProcess ends.
Program Other() {
    Program program;
    program.usersMurvatel = false;
    return program;
}
Program Silent() {
    Program program;
    program.answersClose = false;
    return program;
}
Program Elevated() {
    Program program;
    program.cannotEnd = "Access is denied.";
    return program;
}
Program Unending() {
    Program program = Silent();
    program.terminateFails = "Access is denied.";
    return program;
}

StopSystem::Window W(std::uintptr_t n) { return static_cast<StopSystem::Window>(n); }

struct StopCase {
    const char* name;
    std::vector<StopSystem::ApplicationWindow> windows;
    std::map<std::uint32_t, Program> programs;
    std::map<std::uintptr_t, std::uint32_t> windowOwners;
    const char* calls;
    const char* out;
    const char* errors;
    int code;
};

const StopCase Cases[] = {
    {"a copy answers the close message: opened once, checked, waited for and closed on that handle",
     {{100, W(7)}}, {{100, {}}}, {{7, 100}},
     "open 100; check P100; close message to W7 of 100; wait P100 2000 ms; close P100",
     "murvatel-sim: ended 1 murvatel.exe\n", "", 0},
    {"the id was reused by another program before it was opened: checked on that handle, left alone",
     {{100, W(7)}}, {{100, Other()}}, {},
     "open 100; check P100; close P100",
     "murvatel-sim: no murvatel.exe of yours runs on this desktop\n", "", 0},
    {"the window went after the check and its handle is another program's now: no close message to it; the copy, "
     "held by its handle, is waited for and ended on it",
     {{100, W(7)}}, {{100, Silent()}, {300, {}}}, {{7, 300}},
     "open 100; check P100; wait P100 2000 ms; terminate P100; wait P100 1000 ms; close P100",
     "murvatel-sim: ended 1 murvatel.exe, 1 of them by force, as it did not answer the close message within 2 s\n",
     "", 0},
    {"a copy that does not answer is ended by force on the same handle; the wait is shared, so the next one gets "
     "what is left of it",
     {{100, W(7)}, {200, W(8)}}, {{100, Silent()}, {200, {}}}, {{7, 100}, {8, 200}},
     "open 100; check P100; close message to W7 of 100; open 200; check P200; close message to W8 of 200; "
     "wait P100 2000 ms; terminate P100; wait P100 1000 ms; close P100; wait P200 0 ms; close P200",
     "murvatel-sim: ended 2 murvatel.exe, 1 of them by force, as it did not answer the close message within 2 s\n",
     "", 0},
    {"a copy that cannot be ended (run as administrator) is checked, told of, and nothing is sent to it",
     {{100, W(7)}}, {{100, Elevated()}}, {{7, 100}},
     "open 100; check P100; close P100",
     "", "murvatel-sim: cannot end murvatel.exe (process 100): Access is denied.\n", 1},
    {"a copy that does not end even by force is told of, with why",
     {{100, W(7)}}, {{100, Unending()}}, {{7, 100}},
     "open 100; check P100; close message to W7 of 100; wait P100 2000 ms; terminate P100; wait P100 1000 ms; "
     "close P100",
     "", "murvatel-sim: murvatel.exe (process 100) does not end: Access is denied.\n", 1},
    {"a process that cannot be opened at all, gone or another user's, is left alone",
     {{100, W(7)}}, {}, {},
     "open 100",
     "murvatel-sim: no murvatel.exe of yours runs on this desktop\n", "", 0},
};

TEST(StopCopies, Cases) {
    for (const StopCase& c : Cases) {
        SCOPED_TRACE(c.name);
        StagedStop system;
        system.windows = c.windows;
        system.programs = c.programs;
        system.windowOwners = c.windowOwners;
        std::ostringstream out;
        std::ostringstream errors;
        const int code = StopCopies(system, out, errors);
        EXPECT_EQ(system.calls, c.calls);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(errors.str(), c.errors);
        EXPECT_EQ(code, c.code);
    }
}

}  // namespace
}  // namespace murvatel::sim
