#include "shell/host_form.h"

namespace murvatel {
namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// A white window, fully transparent and keyed out on white as well: nothing
// of it shows in the moment it is visible at start-up. Sizes at 96 DPI.
constexpr FormDesign Design{
    .ClientWidth = 120,
    .ClientHeight = 240,
    .MaxWidth = 136,
    .MaxHeight = 240,
    .Color = White,
    .AlphaBlendValue = 0,
    .TransparentColorValue = White,
};

}  // namespace

Tfrm::Tfrm(TApplication& application, Desktop& desktop, const Settings& settings)
    : TForm(application, L"Tfrm", Design), desktop_(desktop), settings_(settings), tim(application) {
    OnActivate = [this] { FormActivate(); };
    tim.SetInterval(TickIntervalMs);
    tim.SetOnTimer([this] { timTimer(); });
}

// The application's window holds the taskbar button, so it is hidden too.
void Tfrm::FormActivate() {
    ShowWindow(Handle(), SW_HIDE);
    ShowWindow(Application().Handle(), SW_HIDE);
}

void Tfrm::timTimer() { CheckCursor(desktop_, settings_, watch_); }

}  // namespace murvatel
