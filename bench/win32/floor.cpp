// The floor of a 50 ms cursor poller on Win32: a window, a 50 ms window
// timer whose handler reads the cursor once and compares it with the last
// position, and the message loop. Nothing that watches the cursor this way
// can cost less; murvatel.exe's idle cost is measured against it.
#include <windows.h>

namespace {

constexpr UINT_PTR TimerId = 1;
POINT lastPos{};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    POINT cursor;
    if (GetCursorPos(&cursor) && (cursor.x != lastPos.x || cursor.y != lastPos.y)) lastPos = cursor;
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Win32Floor";
    RegisterClassW(&windowClass);
    // A message-only window: it only has to receive the timer's messages.
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        instance, nullptr);
    if (!window || !SetTimer(window, TimerId, 50, nullptr)) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
