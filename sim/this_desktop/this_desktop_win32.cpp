// The live layout on Windows, in the physical pixels that the manifest's
// per-monitor DPI awareness gives, as murvatel.exe sees them; and the shell's
// "open" as the desktop's viewer.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <system_error>
#include <utility>

#include "desktop/win32_desktop.h"
#include "sim/this_desktop/this_desktop.h"

namespace murvatel::sim {

std::variant<ThisDesktop, std::string> ReadThisDesktop() {
    std::vector<MonitorRect> monitors = MonitorsPrimaryFirst();
    if (monitors.empty()) return std::string("Windows lists no monitor");
    return ThisDesktop{std::move(monitors), {}, {}};
}

// The shell may hand the file on through COM, so COM is started first; and
// as this program ends right after, the call waits until the viewer has the
// file rather than handing it over in the background.
std::optional<std::string> OpenWithViewer(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path name = std::filesystem::absolute(file, error);
    if (error) return "cannot find the full name of the file: " + error.message();
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOASYNC;
    open.lpVerb = L"open";
    open.lpFile = name.c_str();
    open.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&open);
    const DWORD reason = GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (opened) return std::nullopt;
    // The shell's own code says more than the thread's last error, which
    // Wine, for one, leaves at an unrelated value.
    const auto shellError = reinterpret_cast<INT_PTR>(open.hInstApp);
    if (reason == ERROR_NO_ASSOCIATION || shellError == SE_ERR_NOASSOC || shellError == SE_ERR_ASSOCINCOMPLETE) {
        return std::string("Windows has no program set to open such a file");
    }
    return std::error_code(static_cast<int>(reason), std::system_category()).message();
}

bool LetOwnConsoleGo() {
    DWORD processes[2];
    return GetConsoleWindow() && GetConsoleProcessList(processes, 2) == 1 && FreeConsole();
}

void ShowMessage(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    MessageBoxW(nullptr, wide.c_str(), L"murvatel-sim", MB_OK | MB_ICONWARNING);
}

}  // namespace murvatel::sim
