// Murvatel's small application layer: an application object with its hidden
// window, a form base and a timer component, just what the host form needs.
// This is the one place that knows about window classes and messages.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace murvatel {

// The window system has run out of something, e.g. timers.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TForm;

class TApplication {
public:
    explicit TApplication(HINSTANCE instance) : instance_(instance) {}
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the application's window: hidden, zero size, with the
    // program's icon. While it is visible it holds the taskbar button.
    void Initialize();
    // The caption of the application's window and of the tick error box.
    void SetTitle(std::wstring title);
    HWND Handle() const { return handle_; }
    HINSTANCE Instance() const { return instance_; }

    // Creates the program's one form, the main form, and stores it in form;
    // the application owns it.
    template <class Form, class... Arguments>
    void CreateForm(Form*& form, Arguments&&... arguments) {
        auto created = std::make_unique<Form>(*this, std::forward<Arguments>(arguments)...);
        form = created.get();
        mainForm_ = std::move(created);
    }

    // Shows the main form, then runs the message loop until Terminate.
    void Run();
    void Terminate();

    // Shows an error that escaped a tick, in a box captioned with the title.
    void ShowException(const std::exception& error);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    HWND handle_ = nullptr;
    std::wstring title_;
    std::unique_ptr<TForm> mainForm_;
    bool showingException_ = false;
};

// Reports an error that ended the start-up, in a box captioned
// "Application Error" that names the error's kind and its message.
void ShowStartupError(const std::exception& error);

// What a form stores about its window. Every form of this program is a
// pop-up without caption, frame or system menu, owned by the application's
// window, layered, and placed by the window system.
struct FormDesign {
    int ClientWidth;
    int ClientHeight;
    // The largest outer size the window may take.
    int MaxWidth;
    int MaxHeight;
    COLORREF Color;
    BYTE AlphaBlendValue;
    // Pixels of this colour are keyed out.
    COLORREF TransparentColorValue;
};

class TForm {
public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle_; }
    TApplication& Application() const { return application_; }

    // Shows the window in the normal state, which activates the form.
    void Show();

    // Fires when the form becomes active.
    std::function<void()> OnActivate;

protected:
    // Creates the window, hidden; windowClass names it after the form's class.
    TForm(TApplication& application, const wchar_t* windowClass, const FormDesign& design);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Activate();

    TApplication& application_;
    FormDesign design_;
    HWND handle_ = nullptr;
    bool activated_ = false;
};

// Calls OnTimer every Interval milliseconds through the message loop, from a
// window timer (identifier 1) on a hidden window of its own. An error that
// escapes OnTimer goes to the application's ShowException; the timer runs on.
class TTimer {
public:
    explicit TTimer(TApplication& application);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // The timer runs as soon as it has both a non-zero interval and a handler.
    void SetInterval(UINT milliseconds);
    void SetOnTimer(std::function<void()> handler);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateTimer();

    TApplication& application_;
    HWND window_ = nullptr;
    UINT interval_ = 0;
    std::function<void()> onTimer_;
};

}  // namespace murvatel
