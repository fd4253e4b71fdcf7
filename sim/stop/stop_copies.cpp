/*
 * Ends the user's running copies of murvatel.exe through a StopSystem, in two passes. The first
 * pass opens each listed window's process, keeps it only when it is the user's murvatel.exe and
 * can be ended, and posts the close message to its window. The second pass waits for each kept
 * copy and ends by force any copy still running. Problems are gathered along the way and reported
 * only at the end.
 */
#include "sim/stop/stop_copies.h"

#include <utility>

namespace murvatel::sim {

int StopCopies(StopSystem& system, std::ostream& out, std::ostream& errors) {
    using Process = StopSystem::Process;
    std::vector<std::pair<std::uint32_t, Process>> copies;
    std::vector<std::string> problems;
    for (const auto& [id, window] : system.ApplicationWindows()) {
        const StopSystem::Opened opened = system.Open(id);
        if (opened.process == Process::None) continue;
        // The id stays this process's while the handle is open, so the
        // check holds until it is closed.
        if (!system.IsUsersMurvatel(opened.process)) {
            system.Close(opened.process);
            continue;
        }
        if (!opened.cannotEnd.empty()) {
            problems.push_back("cannot end murvatel.exe (process " + std::to_string(id) + "): " + opened.cannotEnd);
            system.Close(opened.process);
            continue;
        }
        copies.emplace_back(id, opened.process);
        // A window that has gone since the list, its handle perhaps another
        // window's now, gets no message; the copy is waited for all the same.
        if (system.WindowProcess(window) == id) system.PostClose(window);
    }
    // One deadline is shared by every copy, so the close wait totals about CloseWaitMs. For
    // example, if the first copy takes 1500 ms to end, the second copy gets only the remaining 500
    // ms.
    const std::uint64_t closeDeadline = system.NowMs() + CloseWaitMs;
    int forced = 0;
    for (const auto& [id, process] : copies) {
        const std::uint64_t now = system.NowMs();
        // Once the deadline has passed, left is clamped to 0 so the unsigned subtraction cannot
        // wrap; WaitFor then only checks whether the copy has already ended.
        const auto left = static_cast<std::uint32_t>(now < closeDeadline ? closeDeadline - now : 0);
        if (!system.WaitFor(process, left)) {
            ++forced;
            const std::optional<std::string> refused = system.Terminate(process);
            // A forced end counts as a problem only if the process still runs after ForceWaitMs;
            // the reason Terminate gave is added when there is one.
            if (!system.WaitFor(process, ForceWaitMs)) {
                problems.push_back("murvatel.exe (process " + std::to_string(id) + ") does not end" +
                                   (refused ? ": " + *refused : std::string()));
            }
        }
        system.Close(process);
    }
    for (const std::string& problem : problems) errors << "murvatel-sim: " << problem << '\n';
    // Any single problem makes the exit code 1 and suppresses the summary, even when other copies
    // did end.
    if (!problems.empty()) return 1;
    if (copies.empty()) {
        out << "murvatel-sim: no murvatel.exe of yours runs on this desktop\n";
    } else {
        out << "murvatel-sim: ended " << copies.size() << " murvatel.exe";
        if (forced > 0) {
            // The wait is printed in whole seconds: CloseWaitMs 2000 gives "2 s".
            out << ", " << forced << " of them by force, as " << (forced == 1 ? "it" : "they")
                << " did not answer the close message within " << CloseWaitMs / 1000 << " s";
        }
        out << '\n';
    }
    return 0;
}

}  // namespace murvatel::sim
