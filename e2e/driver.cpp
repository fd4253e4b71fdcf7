// The end-to-end harness's hands and eyes inside Wine: a console program that
// reads one question per line on stdin, a number and a command, and answers
// with one line on stdout, the question's number and the command's answer.
// The number lets the harness tell a late answer to an earlier question from
// the one it waits for. Its manifest makes it per-monitor DPI aware, so that
// every coordinate it reports and sets is a physical pixel at any scaling.
//
//   monitors               the rcMonitor of every monitor, sorted: "L,T,R,B ..."
//   cursor X Y             SetCursorPos
//   pid NAME               the Windows process id of the running image NAME
//   windows PID            counts of PID's top-level windows, and the visible ones
//   close PID NAME         posts WM_CLOSE to PID's top-level window whose class or title is NAME
//   box PID                caption and text of PID's visible message box
//   dismiss PID            presses OK on PID's message box
//   resources PID          PID's GDI and USER objects by GetGuiResources, and the live
//                          objects in its GDI handle table: "GDI USER TABLE"
//   await X Y              waits up to 1 s for the cursor to leave X,Y: "MS X,Y", the
//                          milliseconds it took and where the cursor went
//
// A command's answer begins with "ok" or "error". Each line is flushed at
// once, as the harness waits for it before the next step.
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text) {
    std::string result;
    for (; *text; ++text) result += *text < 128 ? static_cast<char>(*text) : '?';
    return result;
}

std::wstring Widen(const std::string& text) { return {text.begin(), text.end()}; }

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return Narrow(name);
}

std::string TitleOf(HWND window) {
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return Narrow(title);
}

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner_process = 0;
            GetWindowThreadProcessId(window, &owner_process);
            if (owner_process == s.process) s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window has a taskbar button when it is visible and either unowned and no
// tool window, or marked as an application window.
bool HasTaskbarButton(HWND window) {
    if (!IsWindowVisible(window)) return false;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (style & WS_EX_APPWINDOW) return true;
    return GetWindow(window, GW_OWNER) == nullptr && !(style & WS_EX_TOOLWINDOW);
}

HWND MessageBoxOf(DWORD process) {
    for (HWND window : TopLevelWindowsOf(process))
        if (ClassOf(window) == "#32770" && IsWindowVisible(window)) return window;
    return nullptr;
}

std::string Monitors() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM context) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            GetMonitorInfoW(monitor, &info);
            reinterpret_cast<std::vector<RECT>*>(context)->push_back(info.rcMonitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rects));
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    std::ostringstream answer;
    answer << "ok";
    for (const RECT& r : rects) answer << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
    return answer.str();
}

std::string ProcessId(const std::string& image) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    std::string answer = "error no process " + image;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, Widen(image).c_str()) == 0) {
            answer = "ok " + std::to_string(entry.th32ProcessID);
            break;
        }
    }
    CloseHandle(snapshot);
    return answer;
}

std::string Windows(DWORD process) {
    int total = 0, visible = 0, taskbar = 0;
    std::string shown;
    for (HWND window : TopLevelWindowsOf(process)) {
        ++total;
        if (HasTaskbarButton(window)) ++taskbar;
        if (IsWindowVisible(window)) {
            ++visible;
            shown += " " + ClassOf(window) + "\"" + TitleOf(window) + "\"";
        }
    }
    return "ok " + std::to_string(total) + " windows, " + std::to_string(visible) + " visible, " +
           std::to_string(taskbar) + " with a taskbar button" + shown;
}

std::string Close(DWORD process, const std::string& name) {
    for (HWND window : TopLevelWindowsOf(process)) {
        if (ClassOf(window) == name || TitleOf(window) == name) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            return "ok";
        }
    }
    return "error no window " + name;
}

std::string Box(DWORD process) {
    HWND box = MessageBoxOf(process);
    if (!box) return "error no message box";
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Static" && !TitleOf(child).empty()) text = TitleOf(child);
    return "ok " + TitleOf(box) + "|" + text;
}

std::string Dismiss(DWORD process) {
    HWND box = MessageBoxOf(process);
    if (!box) return "error no message box";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return "ok";
}

// The live objects in a process's GDI handle table, whose address the x64
// process environment block holds at 0xF8; -1 when it cannot be read. Wine
// keeps such a table as Windows does, but answers GetGuiResources with 0.
int GdiTableObjects(HANDLE process) {
    struct Entry {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint16_t unique;
        std::uint8_t type;  // 0 for a free entry
        std::uint8_t flags;
        std::uint64_t user;
    };
    static_assert(sizeof(Entry) == 24);
    PROCESS_BASIC_INFORMATION basic{};
    std::uint64_t table = 0;
    std::vector<Entry> entries(0x10000);
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + 0xF8, &table, sizeof table,
                           nullptr) ||
        !table ||
        !ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(Entry), nullptr))
        return -1;
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.type != 0; }));
}

std::string Resources(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    if (!handle) return "error cannot open process " + std::to_string(process);
    const DWORD gdi = GetGuiResources(handle, GR_GDIOBJECTS), user = GetGuiResources(handle, GR_USEROBJECTS);
    const int table = GdiTableObjects(handle);
    CloseHandle(handle);
    return "ok " + std::to_string(gdi) + " " + std::to_string(user) + " " + std::to_string(table);
}

// Polls every millisecond or so: the answer is as precise as Sleep(1).
std::string Await(int x, int y) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (;;) {
        POINT cursor;
        QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (GetCursorPos(&cursor) && (cursor.x != x || cursor.y != y)) {
            return "ok " + std::to_string(ms) + " " + std::to_string(cursor.x) + "," + std::to_string(cursor.y);
        }
        if (ms > 1000) return "error the cursor stayed at " + std::to_string(x) + "," + std::to_string(y);
        Sleep(1);
    }
}

std::string Answer(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "monitors") return Monitors();
    if (command == "cursor") {
        int x = 0, y = 0;
        if (!(words >> x >> y)) return "error usage: cursor X Y";
        return SetCursorPos(x, y) ? "ok" : "error SetCursorPos failed";
    }
    if (command == "await") {
        int x = 0, y = 0;
        if (!(words >> x >> y)) return "error usage: await X Y";
        return Await(x, y);
    }
    if (command == "pid") {
        std::string image;
        words >> image;
        return ProcessId(image);
    }
    DWORD process = 0;
    if (!(words >> process)) return "error usage: " + command + " PID ...";
    if (command == "windows") return Windows(process);
    if (command == "box") return Box(process);
    if (command == "dismiss") return Dismiss(process);
    if (command == "resources") return Resources(process);
    if (command == "close") {
        std::string name;
        std::getline(words >> std::ws, name);
        return Close(process, name);
    }
    return "error unknown command " + command;
}

}  // namespace

int main() {
    // Wine routes cursor calls of a process nowhere until it has asked for
    // the desktop window once.
    GetDesktopWindow();
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t space = line.find(' ');
        const std::string number = line.substr(0, space);
        const std::string command = space == std::string::npos ? "" : line.substr(space + 1);
        std::cout << number << ' ' << Answer(command) << std::endl;
    }
}
