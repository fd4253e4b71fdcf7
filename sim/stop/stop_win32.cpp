// --stop on Windows. The copies are found by murvatel.exe's application
// window: EnumWindows lists the top-level windows of this desktop alone,
// so of this session alone, and a window of that class counts only when its
// process runs murvatel.exe as this user, as other programs may use the
// same class name. Each gets the close message first, as at a log-off.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "sim/stop/stop.h"

namespace murvatel::sim {
namespace {

// The class of murvatel.exe's application window (shell/application.cpp),
// whose close message ends the program with exit code 0.
constexpr wchar_t ApplicationClass[] = L"TApplication";
constexpr wchar_t ProgramFile[] = L"murvatel.exe";
// How long the copies have to answer the close message, all together, and
// how long one ended by force has to go.
constexpr DWORD CloseWaitMilliseconds = 2000;
constexpr DWORD ForceWaitMilliseconds = 1000;

std::string Message(DWORD error) { return std::error_code(static_cast<int>(error), std::system_category()).message(); }

// Each process with a top-level window of the class on this desktop, with
// one of its windows.
std::vector<std::pair<DWORD, HWND>> ApplicationWindows() {
    std::vector<std::pair<DWORD, HWND>> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t name[std::size(ApplicationClass) + 1];
            if (GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
                std::wcscmp(name, ApplicationClass) != 0) {
                return TRUE;
            }
            DWORD id = 0;
            GetWindowThreadProcessId(window, &id);
            auto& windows = *reinterpret_cast<std::vector<std::pair<DWORD, HWND>>*>(list);
            if (std::none_of(windows.begin(), windows.end(), [id](const auto& seen) { return seen.first == id; })) {
                windows.emplace_back(id, window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The user of the process, the bytes of its token's user SID; empty when
// they cannot be read.
std::vector<BYTE> UserOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> tokenUser(size);
    std::vector<BYTE> sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, tokenUser.data(), size, &size)) {
        const PSID user = reinterpret_cast<const TOKEN_USER*>(tokenUser.data())->User.Sid;
        const auto* bytes = static_cast<const BYTE*>(user);
        sid.assign(bytes, bytes + GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

// Whether the process runs a file named murvatel.exe as the user.
bool IsUsersMurvatel(DWORD id, const std::vector<BYTE>& user) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return false;
    wchar_t image[MAX_PATH * 4];
    DWORD length = static_cast<DWORD>(std::size(image));
    bool murvatel = QueryFullProcessImageNameW(process, 0, image, &length) != 0;
    if (murvatel) {
        const wchar_t* file = std::wcsrchr(image, L'\\');
        murvatel = CompareStringOrdinal(file ? file + 1 : image, -1, ProgramFile, -1, TRUE) == CSTR_EQUAL &&
                   !user.empty() && UserOf(process) == user;
    }
    CloseHandle(process);
    return murvatel;
}

}  // namespace

int StopMurvatel() {
    const std::vector<BYTE> user = UserOf(GetCurrentProcess());
    std::vector<std::pair<DWORD, HANDLE>> copies;
    std::vector<std::string> problems;
    for (const auto& [id, window] : ApplicationWindows()) {
        if (!IsUsersMurvatel(id, user)) continue;
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
        if (!process) {
            problems.push_back("cannot end murvatel.exe (process " + std::to_string(id) + "): " + Message(GetLastError()));
            continue;
        }
        copies.emplace_back(id, process);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    const ULONGLONG closeDeadline = GetTickCount64() + CloseWaitMilliseconds;
    int forced = 0;
    for (const auto& [id, process] : copies) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < closeDeadline ? static_cast<DWORD>(closeDeadline - now) : 0;
        if (WaitForSingleObject(process, left) != WAIT_OBJECT_0) {
            ++forced;
            const bool terminated = TerminateProcess(process, 1);
            const DWORD reason = GetLastError();
            if (WaitForSingleObject(process, ForceWaitMilliseconds) != WAIT_OBJECT_0) {
                problems.push_back("murvatel.exe (process " + std::to_string(id) + ") does not end" +
                                   (terminated ? std::string() : ": " + Message(reason)));
            }
        }
        CloseHandle(process);
    }
    for (const std::string& problem : problems) std::cerr << "murvatel-sim: " << problem << '\n';
    if (!problems.empty()) return 1;
    if (copies.empty()) {
        std::cout << "murvatel-sim: no murvatel.exe of yours runs on this desktop\n";
    } else {
        std::cout << "murvatel-sim: ended " << copies.size() << " murvatel.exe";
        if (forced > 0) {
            std::cout << ", " << forced << " of them by force, as " << (forced == 1 ? "it" : "they")
                      << " did not answer the close message within " << CloseWaitMilliseconds / 1000 << " s";
        }
        std::cout << '\n';
    }
    return 0;
}

}  // namespace murvatel::sim
