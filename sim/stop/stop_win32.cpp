// --stop on Windows: StopCopies over the Win32 calls. The copies are found
// by murvatel.exe's application window: EnumWindows lists the top-level
// windows of this desktop alone, so of this session alone, and a window of
// that class counts only when its process runs murvatel.exe as this user,
// as other programs may use the same class name. Each gets the close
// message first, as at a log-off.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "sim/stop/stop.h"
#include "sim/stop/stop_copies.h"

namespace murvatel::sim {
namespace {

// The class of murvatel.exe's application window (shell/application.cpp),
// whose close message ends the program with exit code 0.
constexpr wchar_t ApplicationClass[] = L"TApplication";
constexpr wchar_t ProgramFile[] = L"murvatel.exe";

std::string Message(DWORD error) { return std::error_code(static_cast<int>(error), std::system_category()).message(); }

HANDLE Handle(StopSystem::Process process) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(process)); }
HWND Handle(StopSystem::Window window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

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

class Win32Stop final : public StopSystem {
public:
    std::vector<ApplicationWindow> ApplicationWindows() override {
        std::vector<ApplicationWindow> found;
        EnumWindows(
            [](HWND window, LPARAM list) -> BOOL {
                wchar_t name[std::size(ApplicationClass) + 1];
                if (GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
                    std::wcscmp(name, ApplicationClass) != 0) {
                    return TRUE;
                }
                DWORD id = 0;
                GetWindowThreadProcessId(window, &id);
                auto& windows = *reinterpret_cast<std::vector<ApplicationWindow>*>(list);
                if (std::none_of(windows.begin(), windows.end(), [id](const auto& seen) { return seen.processId == id; })) {
                    windows.push_back({id, static_cast<Window>(reinterpret_cast<std::uintptr_t>(window))});
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    Opened Open(std::uint32_t processId) override {
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId)) {
            return {AsProcess(process), {}};
        }
        // A copy run as administrator, say: it can be checked, not ended.
        const std::string why = Message(GetLastError());
        return {AsProcess(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)), why};
    }

    bool IsUsersMurvatel(Process process) override {
        wchar_t image[MAX_PATH * 4];
        DWORD length = static_cast<DWORD>(std::size(image));
        if (!QueryFullProcessImageNameW(Handle(process), 0, image, &length)) return false;
        const wchar_t* file = std::wcsrchr(image, L'\\');
        return CompareStringOrdinal(file ? file + 1 : image, -1, ProgramFile, -1, TRUE) == CSTR_EQUAL && !user_.empty() &&
               UserOf(Handle(process)) == user_;
    }

    std::uint32_t WindowProcess(Window window) override {
        DWORD id = 0;
        return GetWindowThreadProcessId(Handle(window), &id) ? id : 0;
    }

    void PostClose(Window window) override { PostMessageW(Handle(window), WM_CLOSE, 0, 0); }

    bool WaitFor(Process process, std::uint32_t ms) override { return WaitForSingleObject(Handle(process), ms) == WAIT_OBJECT_0; }

    std::optional<std::string> Terminate(Process process) override {
        if (TerminateProcess(Handle(process), 1)) return std::nullopt;
        return Message(GetLastError());
    }

    void Close(Process process) override { CloseHandle(Handle(process)); }

    std::uint64_t NowMs() override { return GetTickCount64(); }

private:
    static Process AsProcess(HANDLE process) { return static_cast<Process>(reinterpret_cast<std::uintptr_t>(process)); }

    const std::vector<BYTE> user_ = UserOf(GetCurrentProcess());
};

}  // namespace

int StopMurvatel() {
    Win32Stop system;
    return StopCopies(system, std::cout, std::cerr);
}

}  // namespace murvatel::sim
