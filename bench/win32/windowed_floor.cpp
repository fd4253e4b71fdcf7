// The floor of a 50 ms cursor poller that has murvatel.exe's windows: a
// hidden zero-size application window, a hidden layered pop-up form owned by
// it (fully transparent, keyed out on white), both shown once and hidden at
// start-up as murvatel.exe does, and the 50 ms timer on a message-only window
// of its own, whose handler reads the cursor once and compares it with the
// last position. It runs murvatel.exe's message loop. What murvatel.exe
// costs beyond this is its own code; what this costs beyond the minimal
// floor (floor.cpp) is the price of the windows.
#include <windows.h>

namespace {

constexpr UINT_PTR TimerId = 1;
constexpr COLORREF White = RGB(255, 255, 255);
POINT lastPos{};

LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    POINT cursor;
    if (GetCursorPos(&cursor) && (cursor.x != lastPos.x || cursor.y != lastPos.y)) lastPos = cursor;
    return 0;
}

HWND CreateWindowOfClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc, DWORD exStyle,
                         int x, int y, int width, int height, HWND parent) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    const DWORD style = parent == HWND_MESSAGE ? 0 : WS_POPUP;
    return CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const HWND application =
        CreateWindowOfClass(instance, L"FloorApplication", DefWindowProcW, 0, 0, 0, 0, 0, nullptr);
    const HWND form = CreateWindowOfClass(instance, L"FloorForm", DefWindowProcW, WS_EX_LAYERED, CW_USEDEFAULT,
                                          CW_USEDEFAULT, 120, 240, application);
    const HWND timer = CreateWindowOfClass(instance, L"FloorTimer", TimerProc, 0, 0, 0, 0, 0, HWND_MESSAGE);
    if (!application || !form || !timer) return 1;
    SetLayeredWindowAttributes(form, White, 0, LWA_ALPHA | LWA_COLORKEY);
    if (!SetTimer(timer, TimerId, 50, nullptr)) return 1;

    ShowWindow(application, SW_SHOW);
    ShowWindow(form, SW_SHOWNORMAL);
    ShowWindow(form, SW_HIDE);
    ShowWindow(application, SW_HIDE);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
