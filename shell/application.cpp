#include "shell/application.h"

#include "desktop/checked.h"
#include "shell/error_text.h"

namespace murvatel {
namespace {

constexpr wchar_t ApplicationClass[] = L"TApplication";
constexpr wchar_t TimerClass[] = L"TTimer";
constexpr UINT_PTR TimerId = 1;

// Registers a window class whose windows send their messages to the object
// given at creation. Registering a class twice fails harmlessly; a class that
// could not be registered at all shows when its window cannot be created.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC windowProc, HICON icon = nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND CheckedWindow(HWND window) {
    if (!window) throw EOutOfResources("Cannot create a window");
    return window;
}

// The object behind a window: handed over at creation, kept in the window's
// user data. Messages sent before that, or after the object let go of the
// window, get nullptr and the default handling.
template <class Owner>
Owner* OwnerOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        return owner;
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void DestroyOwnedWindow(HWND window) {
    if (!window) return;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

std::wstring Widen(const std::string& text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// The kind of error, as the start-up error box names it.
const char* ErrorKind(const std::exception& error) {
    if (dynamic_cast<const EIntOverflow*>(&error)) return "EIntOverflow";
    if (dynamic_cast<const EOutOfResources*>(&error)) return "EOutOfResources";
    return "Exception";
}

}  // namespace

// --- TApplication ---

TApplication::~TApplication() {
    // The form's window is owned by the application's, so it goes first.
    mainForm_.reset();
    DestroyOwnedWindow(handle_);
}

void TApplication::Initialize() {
    RegisterWindowClass(instance_, ApplicationClass, WindowProc, LoadIconW(instance_, L"MAINICON"));
    handle_ = CheckedWindow(CreateWindowExW(0, ApplicationClass, title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                            nullptr, instance_, this));
}

void TApplication::SetTitle(std::wstring title) {
    title_ = std::move(title);
    if (handle_) SetWindowTextW(handle_, title_.c_str());
}

void TApplication::Run() {
    ShowWindow(handle_, SW_SHOW);
    mainForm_->Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const std::exception& error) {
    // Ticks go on while the box is open: an error that comes back on every
    // tick would otherwise stack a new box every 50 ms.
    if (showingException_) return;
    const std::wstring text = Widen(ErrorBoxText(error.what()));
    showingException_ = true;
    MessageBoxW(nullptr, text.c_str(), title_.c_str(), MB_ICONERROR | MB_OK);
    showingException_ = false;
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* application = OwnerOf<TApplication>(window, message, lParam)) {
        return application->HandleMessage(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TApplication::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing the application closes the main form, which ends the program.
            Terminate();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // Windows ends the session once every program has answered; there
            // is nothing to save, so the process ends here and now.
            if (wParam) ExitProcess(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ShowStartupError(const std::exception& error) {
    const std::wstring text = Widen(StartupErrorText(ErrorKind(error), error.what()));
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_ICONERROR | MB_OK);
}

// --- TForm ---

TForm::TForm(TApplication& application, const wchar_t* windowClass, const FormDesign& design)
    : application_(application), design_(design) {
    RegisterWindowClass(application.Instance(), windowClass, WindowProc);
    handle_ = CheckedWindow(CreateWindowExW(WS_EX_LAYERED, windowClass, L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                            design.ClientWidth, design.ClientHeight, application.Handle(), nullptr,
                                            application.Instance(), this));
    SetLayeredWindowAttributes(handle_, design.TransparentColorValue, design.AlphaBlendValue, LWA_ALPHA | LWA_COLORKEY);
}

TForm::~TForm() { DestroyOwnedWindow(handle_); }

void TForm::Show() {
    activated_ = false;
    ShowWindow(handle_, SW_SHOWNORMAL);
    // Started minimised or in the background, the window is shown without
    // being activated. The form counts as activated all the same, so that
    // what OnActivate does happens however the program was started.
    if (!activated_) Activate();
}

void TForm::Activate() {
    activated_ = true;
    if (OnActivate) OnActivate();
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* form = OwnerOf<TForm>(window, message, lParam)) return form->HandleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) Activate();
            break;
        case WM_CLOSE:
            // The program's one form is its main form: closing it ends the program.
            application_.Terminate();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = POINT{design_.MaxWidth, design_.MaxHeight};
            return 0;
        case WM_ERASEBKGND: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            RECT client;
            GetClientRect(window, &client);
            SetDCBrushColor(dc, design_.Color);
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            return 1;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// --- TTimer ---

TTimer::TTimer(TApplication& application) : application_(application) {
    RegisterWindowClass(application.Instance(), TimerClass, WindowProc);
    // A message-only window: never shown, and not asked at log-off.
    window_ = CheckedWindow(CreateWindowExW(0, TimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            application.Instance(), this));
}

TTimer::~TTimer() {
    KillTimer(window_, TimerId);
    DestroyOwnedWindow(window_);
}

void TTimer::SetInterval(UINT milliseconds) {
    interval_ = milliseconds;
    UpdateTimer();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    KillTimer(window_, TimerId);
    if (interval_ == 0 || !onTimer_) return;
    if (!SetTimer(window_, TimerId, interval_, nullptr)) throw EOutOfResources("Not enough timers available");
}

LRESULT CALLBACK TTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* timer = OwnerOf<TTimer>(window, message, lParam)) return timer->HandleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TTimer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || wParam != TimerId) return DefWindowProcW(window, message, wParam, lParam);
    try {
        onTimer_();
    } catch (const std::exception& error) {
        application_.ShowException(error);
    }
    return 0;
}

}  // namespace murvatel
