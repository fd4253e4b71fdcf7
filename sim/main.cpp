// murvatel-sim: replays a monitor layout and cursor moves through the real
// rules and prints what Murvatel does on each tick; or maps where on a layout,
// a script's or the live one, the cursor sticks and where it is carried.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/map/map.h"
#include "sim/map_place.h"
#include "sim/replace_file.h"
#include "sim/replay/script.h"
#include "sim/serve/serve.h"
#include "sim/stop/stop.h"
#include "sim/this_desktop/this_desktop.h"
#include "desktop/local_clock.h"
#include "settings/options.h"
#include "version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
// Only the string conversion: windows.h would turn our ReplaceFile into ReplaceFileW.
#include <windef.h>
#include <stringapiset.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr const char* Usage = R"(usage: murvatel-sim [--calls] [SCRIPT]
       murvatel-sim --this-desktop
       murvatel-sim --map FILE.svg [--open] [--desktop RULE] [SCRIPT | --this-desktop]
       murvatel-sim --serve
       murvatel-sim --stop
Replays SCRIPT (standard input when none is named) through Murvatel's rules
on a simulated desktop and prints the settings and one outcome per tick.

  --calls          also print every desktop call of each tick
  --this-desktop   print this desktop's monitors as script lines
                   (monitor L T R B), the primary first, then in the system's
                   order; exit 1 when the desktop cannot be read (no X display)
                   or lists no monitor; on GNOME's Wayland session, its
                   logical monitors, read with gdbus, in logical pixels; on
                   KDE Plasma's, the outputs of kscreen-doctor -j in logical
                   pixels after a desktop kwin line with the barriers of
                   kwinrc; on sway's and Hyprland's, those of swaymsg -t
                   get_outputs -r and hyprctl monitors -j after "desktop
                   wlroots"; with --map, the map of such a desktop first
                   names it
  --map FILE.svg   map the monitors and options in force at the end of SCRIPT
                   (standard input when none is named; its ticks are not run)
                   or this desktop's monitors with no options: write the
                   picture to FILE.svg and print for each monitor
                     monitor N L T R B
                     edge N top|right|bottom|left FROM..TO OUTCOME
                     corner N top-left|top-right|bottom-right|bottom-left OUTCOME
                   where OUTCOME is crosses K (the system lets the cursor
                   onto monitor K: the next pixel out lies on it, at a
                   corner along its row or else along its column),
                   carried K (Murvatel carries it there),
                   stops (stuck between monitors: another monitor lies
                   wholly beyond the side, overlapping it along the side, or
                   beyond both sides of a corner, and Murvatel does not carry
                   the cursor there), outer (the outside of the desktop: no
                   monitor lies so) or error; then
                     summary corners carried A of B, edge pixels carried C of D
                   (B and D count the places carried or stuck between
                   monitors, A and C the carried ones), and last the same in
                   plain words, which also say whether to run Murvatel with
                   "corners" or without, and what helps where it sticks.
                   Each pixel is one tick of the watch,
                   the cursor pushed straight out from 40 pixels inside, on a
                   corner diagonally; slow motion, which Murvatel carries
                   where its next step lands on another monitor, is not
                   mapped. A pixel that overlapping monitors share is listed
                   and drawn on the edge of each, with the outcome of the
                   monitor the watch takes for it: the first one listed that
                   holds it. Exit 1 when FILE.svg cannot be written (in a
                   folder that others may write to, such as /tmp, a link is
                   not followed, and a FIFO, device or socket not written
                   into) or the options would stop Murvatel from starting;
                   exit 2, with nothing written, when the script leaves no
                   monitor or a monitor with no pixel, or FILE.svg is a file
                   that is not a map murvatel-sim wrote (a script, say) or
                   cannot be looked at
  --desktop RULE   with --map: judge by this desktop rule instead of the
                   script's (the words of a desktop line after "desktop",
                   as in --desktop "kwin corner-barrier off")
  --open           with --map: then open FILE.svg with the desktop's viewer
                   (xdg-open on Linux, the program Windows opens .svg files
                   with, a web browser); exit 1 when it cannot be opened,
                   the map kept. With --open, a FILE.svg without a folder
                   goes into a new folder of the user's alone, made under
                   $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and kept there
                   (on Windows into the user's temporary folder, TMP or
                   TEMP); the last line names it. Without --open, into the
                   current folder
  --serve          the helper of the GNOME Shell extension: say "version 1"
                   (the version of its lines) first, then answer each tick
                   line of the script on standard input at once with one
                   line, flushed: its outcome on the local clock, or
                   "error WHAT" when the line is refused; options, monitor
                   and clear lines may come at any time; clock, wait, fail,
                   desktop, bad lines and lines over 4096 bytes get
                   "error LINE: WHAT" on standard error and are skipped;
                   exit 0 at the end of input
  --stop           Windows: end your running copies of murvatel.exe on this
                   desktop, each first with the close message, by force
                   only after 2 s without an answer; exit 1 when one does
                   not end (elsewhere: pkill -x -u "$USER" murvatel)
  --version        print the version
  --help           show this text

Script lines, in UTF-8 or, after a byte order mark, UTF-16; words apart at
spaces or tabs (blank lines and lines starting with # are skipped; an empty
script gives the settings line alone):
  options TEXT        the whole command line of the process is TEXT
  monitor L T R B     add a monitor (Right and Bottom exclusive)
  clear               remove every monitor
  clock D             set the local clock to D days since 30 December 1899
  wait MS             advance the clock by MS milliseconds
  tick [X Y]          put the cursor at (X, Y), or leave it, run one tick; 50 ms pass
  fail GetCursorPos | fail GetMonitorInfoW   the next such call fails
  desktop windows | desktop wlroots | desktop kwin [edge-barrier N] [corner-barrier on|off]
                      the rule the map judges by: Windows' (the default, also
                      X11's and GNOME's), or the compositor's own, pushed in
                      10-pixel motions, where OUTCOME may be crosses K after N
                      (after N pixels of a barrier's push), nothing is
                      carried, and the summary reads "summary corners stuck A
                      held B, edge pixels stuck C held D" (held: crossed after
                      a barrier); KWin's defaults are 100 and on (the ticks of
                      a replay still run through Murvatel's rules)

Outcomes: rest, off, none, move X Y, hold X Y, error MESSAGE,
nocursor (the position could not be read), nomonitorinfo (the monitor's
rectangle could not be read).
)";

// A file name from the command line. The arguments are UTF-8 on Windows,
// made from the wide command line, and taken byte for byte elsewhere.
std::filesystem::path FilePath(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return name;
#endif
}

// The whole stream, or nothing when it cannot be read. An empty stream is
// an empty script: peeking first, as copying a stream that has nothing to
// give counts as a failure.
std::optional<std::string> ReadAll(std::istream& in) {
    std::ostringstream text;
    if (in.peek() != std::istream::traits_type::eof()) text << in.rdbuf();
    if (in.fail()) return std::nullopt;
    return text.str();
}

// Whether standard input is a terminal, where someone would be typing the
// script and waiting.
bool InputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

#ifdef _WIN32
constexpr const char* EndOfInputKeys = "Ctrl-Z then Enter";
#else
constexpr const char* EndOfInputKeys = "Ctrl-D";
#endif

int Refuse(const std::string& what) {
    std::cerr << "murvatel-sim: " << what << '\n';
    return 2;
}

// How every map murvatel-sim writes begins.
constexpr std::string_view MapStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";

// Why --map may not write to the file, or nothing when it may: nothing is
// there yet, or something other than a regular file (a device, a FIFO), or
// a map that murvatel-sim wrote. Any other file, a script above all, is
// someone's work; and what cannot be looked at is left alone too.
std::optional<std::string> WhyNotWriteMap(const std::string& name) {
    std::error_code error;
    const auto status = std::filesystem::status(FilePath(name), error);
    if (error && status.type() != std::filesystem::file_type::not_found) {
        return name + " cannot be looked at (" + error.message() + "), so it is left alone";
    }
    if (status.type() != std::filesystem::file_type::regular) return std::nullopt;
    std::ifstream file(FilePath(name), std::ios::binary);
    std::string start(MapStart.size(), '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (file && start == MapStart) return std::nullopt;
    return name + " is there and is not a map murvatel-sim wrote, so it is left alone: --map takes the name of the "
                  "SVG file to write, as in --map map.svg SCRIPT";
}

// The refusal of a script's line, named by its file.
int RefuseLine(const std::string& scriptName, int line, const std::string& what) {
    return Refuse(scriptName + " line " + std::to_string(line) + ": " + what);
}

// A map needs at least one monitor, and each with a pixel; none is mapped
// that would give a verdict on nothing.
int RefuseEmptyLayout(const std::string& scriptName, const murvatel::sim::Script& script,
                      const murvatel::sim::Layout& layout) {
    if (layout.monitors.empty()) {
        return RefuseLine(scriptName, std::max(script.lineCount, 1),
                          "the script ends with no monitor to map (a line 'monitor LEFT TOP RIGHT BOTTOM' adds one)");
    }
    for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
        const murvatel::MonitorRect& r = layout.monitors[i];
        if (r.Left >= r.Right || r.Top >= r.Bottom) {
            return RefuseLine(scriptName, layout.monitorLines[i],
                              "the monitor holds no pixel: its left must be less than its right and its top less "
                              "than its bottom");
        }
    }
    return 0;
}

// Writes the map's picture to the file that name says, or, when
// GoesToMapFolder, to a folder made for it; prints its summary and verdict
// and, when asked, opens the picture.
int WriteMap(const std::string& name, bool open, const std::vector<murvatel::sim::MonitorMap>& map,
             const murvatel::sim::DesktopRule& rule, const std::string& svg, const std::vector<std::string>& verdict) {
    const bool placed = murvatel::sim::GoesToMapFolder(name, open);
    murvatel::sim::MapFolder folder;
    if (placed) {
        folder = murvatel::sim::MakeMapFolder();
        if (!folder.error.empty()) {
            std::cerr << "murvatel-sim: " << folder.error << '\n';
            return 1;
        }
        // A folder that was there already (Windows' temporary folder) may
        // hold anything at that name, as any named folder may.
        if (!folder.made) {
            if (const auto why = WhyNotWriteMap(folder.path + name)) return Refuse(*why);
        }
    }
    const std::string svgPath = folder.path + name;
    if (const auto error = murvatel::sim::ReplaceFile(FilePath(svgPath), svg)) {
        std::cerr << "murvatel-sim: cannot write " << svgPath << ": " << *error << '\n';
        std::error_code ignored;
        if (folder.made) std::filesystem::remove(FilePath(folder.path), ignored);
        return 1;
    }
    std::cout << murvatel::sim::Summary(map, rule);
    for (const std::string& sentence : verdict) std::cout << sentence << '\n';
    if (placed) std::cout << "The map is in " << svgPath << ".\n";
    if (open) {
        if (const auto error = murvatel::sim::OpenWithViewer(FilePath(svgPath))) {
            std::cerr << "murvatel-sim: cannot open " << svgPath << ": " << *error << '\n';
            return 1;
        }
    }
    return 0;
}

// The verdict, first saying which desktop the layout was read from, when
// its name is given.
std::vector<std::string> Headed(std::vector<std::string> verdict, std::string_view desktopName) {
    if (!desktopName.empty()) verdict.insert(verdict.begin(), "Read from this desktop: " + std::string(desktopName) + ".");
    return verdict;
}

// Maps the layout by the rule and writes the map as WriteMap does, the
// desktop's name first when given.
int Map(const std::string& name, bool open, const std::vector<murvatel::MonitorRect>& monitors,
        std::u16string_view commandLine, const murvatel::sim::DesktopRule& rule, std::string_view desktopName = {}) {
    using murvatel::sim::DesktopKind;
    if (rule.kind != DesktopKind::Windows) {
        // Murvatel does not run there: its options count for nothing.
        const auto map = murvatel::sim::MapLayout(monitors, false, rule);
        const auto verdict = Headed(murvatel::sim::CompositorVerdict(
                                        map, rule, murvatel::sim::MapLayout(monitors, false, {rule.kind, 0, false})),
                                    desktopName);
        return WriteMap(name, open, map, rule, murvatel::sim::MapSvg(map, false, verdict, rule), verdict);
    }
    murvatel::Settings settings;
    try {
        settings = murvatel::ReadOptions(commandLine);
    } catch (const std::exception& error) {
        std::cerr << "murvatel-sim: the options cannot be read (" << error.what() << "), Murvatel would not start\n";
        return 1;
    }
    const bool cornersOnly = settings.CornersOnly;
    const auto map = murvatel::sim::MapLayout(monitors, cornersOnly);
    const auto verdict =
        Headed(murvatel::sim::Verdict(map, murvatel::sim::MapLayout(monitors, !cornersOnly), cornersOnly), desktopName);
    return WriteMap(name, open, map, rule, murvatel::sim::MapSvg(map, cornersOnly, verdict), verdict);
}

int Run(const std::vector<std::string>& args) {
    const auto argc = args.size();
    bool printCalls = false;
    bool thisDesktop = false;
    bool open = false;
    std::optional<std::string> mapPath;
    std::optional<std::string> path;
    std::optional<murvatel::sim::DesktopRule> desktop;
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--stop") {
            return argc == 2 ? murvatel::sim::StopMurvatel() : Refuse("--stop takes no other argument");
        }
        if (arg == "--version") {
            std::cout << "murvatel-sim " MURVATEL_VERSION "\n";
            return 0;
        }
        if (arg == "--calls") {
            printCalls = true;
        } else if (arg == "--this-desktop") {
            thisDesktop = true;
        } else if (arg == "--serve") {
            if (argc != 2) return Refuse("--serve takes no other argument");
            return murvatel::sim::Serve(std::cin, std::cout, std::cerr, murvatel::LocalClockMs);
        } else if (arg == "--open") {
            open = true;
        } else if (arg == "--desktop") {
            if (i + 1 == argc) return Refuse("--desktop takes the rule, as in --desktop kwin or --desktop wlroots");
            const std::string words = args[++i];
            std::vector<std::string_view> split;
            for (std::size_t at = words.find_first_not_of(" \t"); at != std::string::npos;
                 at = words.find_first_not_of(" \t", at)) {
                const std::size_t end = std::min(words.find_first_of(" \t", at), words.size());
                split.emplace_back(words.data() + at, end - at);
                at = end;
            }
            auto rule = murvatel::sim::ParseDesktopWords(split);
            if (const auto* error = std::get_if<std::string>(&rule)) return Refuse("--desktop: " + *error);
            desktop = std::get<murvatel::sim::DesktopRule>(rule);
        } else if (arg == "--map") {
            if (i + 1 == argc || args[i + 1].starts_with("--")) {
                return Refuse("--map takes the name of the SVG file to write");
            }
            mapPath = args[++i];
        } else if (i == argc - 1 && !arg.starts_with("--")) {
            path = args[i];
        } else {
            return Refuse("unknown argument '" + std::string(arg) + "' (see --help)");
        }
    }
    if (thisDesktop && path) return Refuse("--this-desktop takes the place of a script: give one of them");
    if (printCalls && (thisDesktop || mapPath)) return Refuse("--calls goes only with a replayed script");
    if (open && !mapPath) return Refuse("--open goes only with --map");
    if (desktop && !mapPath) return Refuse("--desktop goes only with --map");
    if (mapPath && !murvatel::sim::GoesToMapFolder(*mapPath, open)) {
        if (const auto why = WhyNotWriteMap(*mapPath)) return Refuse(*why);
    }

    if (thisDesktop) {
        const auto read = murvatel::sim::ReadThisDesktop();
        if (const auto* error = std::get_if<std::string>(&read)) {
            std::cerr << "murvatel-sim: " << *error << '\n';
            return 1;
        }
        const auto& live = std::get<murvatel::sim::ThisDesktop>(read);
        if (mapPath) return Map(*mapPath, open, live.monitors, u"", desktop.value_or(live.rule), live.name);
        // So that the lines, saved as a script, are judged by the same rule.
        if (live.rule.kind != murvatel::sim::DesktopKind::Windows) {
            std::cout << murvatel::sim::DesktopLine(live.rule) << '\n';
        }
        for (const auto& m : live.monitors) {
            std::cout << "monitor " << m.Left << ' ' << m.Top << ' ' << m.Right << ' ' << m.Bottom << '\n';
        }
        return 0;
    }

    std::optional<std::string> text;
    if (path) {
        std::ifstream file(FilePath(*path), std::ios::binary);
        if (file) text = ReadAll(file);
        if (!text) return Refuse("cannot read " + *path);
    } else {
        if (InputIsTerminal()) {
            std::cerr << "murvatel-sim: reading the script from standard input (" << EndOfInputKeys << " ends it)\n";
        }
        text = ReadAll(std::cin);
        if (!text) return Refuse("cannot read standard input");
    }

    const std::string scriptName = path ? *path : "standard input";
    const auto parsed = murvatel::sim::ParseScript(*text);
    if (const auto* error = std::get_if<murvatel::sim::ScriptError>(&parsed)) {
        return RefuseLine(scriptName, error->line, error->what);
    }
    const auto& script = std::get<murvatel::sim::Script>(parsed);
    if (mapPath) {
        const auto layout = murvatel::sim::FinalLayout(script);
        if (const int refused = RefuseEmptyLayout(scriptName, script, layout)) return refused;
        return Map(*mapPath, open, layout.monitors, layout.commandLine, desktop.value_or(layout.desktop));
    }
    murvatel::sim::RunScript(script, printCalls, std::cout);
    return 0;
}

}  // namespace

#ifdef _WIN32
// Entered with the wide command line, so that file names outside the ANSI
// code page arrive whole; each argument goes on as UTF-8.
int wmain(int argc, wchar_t** argv) {
    // The same bytes as on Linux: no carriage return before each newline.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back();  // the terminating zero
        args.push_back(std::move(arg));
    }
    // Started from a shortcut, the program has a console window of its own,
    // which would stay on screen beside the opened map: with --open (or
    // --stop) it goes before the work, and what standard error would have
    // said is shown in a message box instead.
    const auto given = [&args](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    const bool consoleGone = (given("--open") || given("--stop")) && murvatel::sim::LetOwnConsoleGo();
    std::ostringstream errors;
    std::streambuf* const standardError = consoleGone ? std::cerr.rdbuf(errors.rdbuf()) : nullptr;
    const int code = Run(args);
    if (consoleGone) {
        std::cerr.rdbuf(standardError);
        if (!errors.str().empty()) murvatel::sim::ShowMessage(errors.str());
    }
    return code;
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
