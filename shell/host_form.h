// The host form: an invisible window that hides itself and the application's
// window as soon as it is activated, and whose timer runs the cursor watch.
#pragma once

#include "desktop/desktop.h"
#include "settings/options.h"
#include "shell/application.h"
#include "unstick/cursor_watch.h"

namespace murvatel {

class Tfrm final : public TForm {
public:
    Tfrm(TApplication& application, Desktop& desktop, const Settings& settings);

private:
    void FormActivate();
    void timTimer();

    Desktop& desktop_;
    const Settings settings_;
    WatchState watch_;
    TTimer tim;
};

}  // namespace murvatel
