// murvatel.exe: reads the command line, builds the hidden host form and runs
// the message loop that delivers its ticks until the program is ended.
#include <windows.h>

#include <cstdlib>
#include <exception>

#include "desktop/win32_desktop.h"
#include "settings/options.h"
#include "shell/application.h"
#include "shell/host_form.h"

// The GCC runtime's handler for an uncaught error prints the error's type on
// the console before aborting, and brings a demangler and printf along: half
// of the program's size. A GUI program has no console, so it just aborts.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace murvatel;
    Win32Desktop desktop;
    try {
        // The options are read before anything of the application exists.
        const Settings settings = ReadOptions(desktop.GetCommandLineW());
        TApplication Application(instance);
        Application.Initialize();
        Application.SetTitle(L"Murvatel");
        Tfrm* frm = nullptr;
        Application.CreateForm(frm, desktop, settings);
        Application.Run();
    } catch (const std::exception& error) {
        // An error of the start-up (a lag too long to count, no timer left)
        // ends the program before any tick has run.
        ShowStartupError(error);
        return 1;
    }
    return 0;
}
