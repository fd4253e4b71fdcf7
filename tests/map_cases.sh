#!/usr/bin/env bash
# murvatel-sim's map and version on the command line: the committed example
# map is what the tool draws today, a map that cannot be written leaves
# nothing behind, a map onto a link or a FIFO keeps it, a script read from a
# terminal is announced, and wrong arguments, files that are not maps and
# layouts with nothing to map are refused.
# Usage: map_cases.sh SOURCE_DIR VERSION SIM...   (SIM: the tool, after an emulator if any)
set -uo pipefail
source_dir=$1 version=$2
shift 2
sim=("$@")
sim[-1]=$(realpath "${sim[-1]}")  # the tests below change folder
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-map.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$source_dir/scripts/lib.sh"
absent() { ! compgen -G "$1" >/dev/null; }  # no file matches the pattern
linked() { [ -L "$1" ] && [ "$(readlink "$1")" = "$2" ]; }  # LINK TARGET: LINK is still a link to TARGET
# Runs the tool, its output in $out and $err, its exit code in $code.
# Bash alone reads them, so that a test may run the tool with a PATH of its own.
run() {
    "${sim[@]}" "$@" >"$work/out" 2>"$work/err"
    code=$?
    read_outputs
}
read_outputs() {  # the tool's last output and errors, without Windows' CRs, in $out and $err
    out=$(<"$work/out") err=$(<"$work/err")
    out=${out//$'\r'/} err=${err//$'\r'/}
}

example=$source_dir/examples/offset_monitors
run --map "$work/example.svg" "$example.script"
check "the committed example map is stale: regenerate it with murvatel-sim --map examples/offset_monitors.svg examples/offset_monitors.script" \
    cmp -s "$work/example.svg" "$example.svg"
check "the map's summary names the example's monitors" \
    test "$code" -eq 0 -a "$(grep -c '^monitor ' <<<"$out")" -eq 3

printf 'monitor 0 0 10 10\nclear\nmonitor 5 5 15 15\n' >"$work/cleared.script"
run --map "$work/cleared.svg" "$work/cleared.script"
check "monitors are numbered from the last clear" test "$(head -1 <<<"$out")" = "monitor 1 5 5 15 15"

printf 'options murvatel.exe corners\nmonitor 0 0 100 100\nmonitor 101 0 201 100\n' >"$work/corners.script"
run --map "$work/corners.svg" "$work/corners.script"
check "the script's options reach the rules" grep -qx 'edge 1 right 3..97 stops' <<<"$out"

printf 'options murvatel lag 2147483600\nmonitor 0 0 100 100\n' >"$work/lag.script"
run --map "$work/lag.svg" "$work/lag.script"
check "options that stop Murvatel from starting: exit 1, one line, no map" \
    test "$code" -eq 1 -a -z "$out" -a ! -e "$work/lag.svg" \
    -a "$err" = "murvatel-sim: the options cannot be read (Integer overflow), Murvatel would not start"

run --map "$work/no-such-folder/map.svg" "$example.script"
check "a map in a missing folder: exit 1, one line, nothing printed" \
    test "$code" -eq 1 -a -z "$out" -a "$err" = "murvatel-sim: cannot write $work/no-such-folder/map.svg: No such file or directory"
mkdir "$work/taken"
run --map "$work/taken" "$example.script"
check "a map over a folder: exit 1, one line, nothing printed" \
    test "$code" -eq 1 -a -z "$out" -a "$(wc -l <<<"$err")" -eq 1
check "a map over a folder leaves no temporary file" absent "$work/taken.tmp-*"

# A map onto a symbolic link replaces the file at the end of its chain, in
# that file's folder, and the links stay; a link that leads nowhere yet
# gets its file made. Wine shows murvatel-sim.exe a Unix link as the file it
# leads to, never as a link, so the links are tried natively only.
emulated=$((${#sim[@]} > 1))
if [ "$emulated" -eq 0 ]; then
    mkdir "$work/real"
    cp "$work/example.svg" "$work/real/map.svg"
    echo '<!-- an older map -->' >>"$work/real/map.svg"
    ln -s real/map.svg "$work/chained.svg"
    ln -s chained.svg "$work/link.svg"
    ln -s real/new.svg "$work/dangling.svg"
    run --map "$work/link.svg" "$example.script"
    check "a map onto a chain of links replaces the file at its end, and the links stay" \
        eval 'test "$code" -eq 0 && linked "$work/link.svg" chained.svg &&
            linked "$work/chained.svg" real/map.svg && cmp -s "$work/real/map.svg" "$example.svg" &&
            absent "$work/real/map.svg.tmp-*" && absent "$work/link.svg.tmp-*"'
    run --map "$work/dangling.svg" "$example.script"
    check "a map onto a link that leads nowhere yet makes its file, and the link stays" \
        eval 'test "$code" -eq 0 && linked "$work/dangling.svg" real/new.svg &&
            cmp -s "$work/real/new.svg" "$example.svg"'
    ln -s loop.svg "$work/loop.svg"
    run --map "$work/loop.svg" "$example.script"
    check "a map onto a loop of links is refused as a name that cannot be looked at, the link kept" \
        eval 'test "$code" -eq 2 -a -z "$out" && linked "$work/loop.svg" loop.svg &&
            test "$err" = "murvatel-sim: $work/loop.svg cannot be looked at (Too many levels of symbolic links), so it is left alone"'
fi

# A FIFO (as a device would) takes the map in place, and stays.
mkfifo "$work/fifo"
timeout 60 cat "$work/fifo" >"$work/from-fifo" &
reader=$!
run --map "$work/fifo" "$example.script"
for _ in $(seq 100); do kill -0 "$reader" 2>/dev/null || break; sleep 0.1; done
kill "$reader" 2>/dev/null
wait "$reader"
check "a map onto a FIFO goes through it, and the FIFO stays" \
    eval 'test "$code" -eq 0 -a -p "$work/fifo" && cmp -s "$work/from-fifo" "$example.svg" && absent "$work/fifo.tmp-*"'

# A name outside every ANSI code page (Cyrillic and a check mark), which
# murvatel-sim.exe gets whole only from the wide command line.
wide=$work/карта-✓
cp "$example.script" "$wide.script"
run --map "$wide.svg" "$wide.script"
check "a script and a map named outside the ANSI code page are read and written" \
    test "$code" -eq 0 -a -s "$wide.svg" -a "$(grep -c '^monitor ' <<<"$out")" -eq 3

# With a terminal on standard input the tool says on standard error that it
# reads the script there and how to end it; from a pipe it says nothing.
# Natively the script typed, then Ctrl-D, is mapped. Under Wine the keys typed
# do not reach the program, so there only the message is checked, and the
# terminal is hung up to end it.
typed() {  # TEXT, then the tool's arguments: types the text and Ctrl-D; $ended says how it ended
    local text=$1
    shift
    ended=$(TYPED=$text python3 - "$work/out" "$work/err" "${sim[@]}" "$@" <<'PYTHON'
import os, pty, subprocess, sys, time
out, err, *command = sys.argv[1:]
controller, terminal = pty.openpty()
with open(out, "wb") as stdout, open(err, "wb") as stderr:
    tool = subprocess.Popen(command, stdin=terminal, stdout=stdout, stderr=stderr)
os.close(terminal)
# Typed once the tool has said something (or after a minute), as a user would.
for _ in range(600):
    if os.path.getsize(err) > 0 or tool.poll() is not None:
        break
    time.sleep(0.1)
os.write(controller, os.environ["TYPED"].encode() + b"\x04")
ended = "at Ctrl-D"
try:
    tool.wait(timeout=10)
except subprocess.TimeoutExpired:
    os.close(controller)
    controller = None
    ended = "at the hang-up"
    try:
        tool.wait(timeout=60)
    except subprocess.TimeoutExpired:
        tool.kill()
        tool.wait()
        ended = "not at all"
if controller is not None:
    os.close(controller)
print(ended)
sys.exit(tool.returncode)
PYTHON
    )
    code=$?
    read_outputs
}
typed $'monitor 0 0 100 100\n' --map "$work/typed.svg"
if [ "$emulated" -eq 0 ]; then
    check "a script typed on a terminal is announced on standard error and mapped at Ctrl-D" \
        test "$ended" = "at Ctrl-D" -a "$code" -eq 0 -a "$(head -1 <<<"$out")" = "monitor 1 0 0 100 100" \
        -a "$err" = "murvatel-sim: reading the script from standard input (Ctrl-D ends it)"
else
    # Read as empty, the script is refused as leaving no monitor.
    check "a script read from a console is announced on standard error" \
        test "$ended" != "not at all" -a "$code" -eq 2 \
        -a "$err" = "murvatel-sim: reading the script from standard input (Ctrl-Z then Enter ends it)
murvatel-sim: standard input line 1: the script ends with no monitor to map (a line 'monitor LEFT TOP RIGHT BOTTOM' adds one)"
fi
run --map "$work/piped.svg" <<<"monitor 0 0 100 100"
check "a script from a pipe is mapped without a word on standard error" test "$code" -eq 0 -a -z "$err"
# --open hands the written map to the desktop's viewer: natively xdg-open,
# here a stand-in on the PATH that records its arguments, one a line, and
# exits with the status it is given, saying why in two lines on standard
# error when that is not 0.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >>"$XDG_OPEN_RECORD"
[ "$XDG_OPEN_STATUS" -eq 0 ] || printf 'xdg-open: no method available for opening it\nsecond line\n' >&2
exit "$XDG_OPEN_STATUS"
EOF
chmod +x "$work/bin/xdg-open"
viewer() {  # STATUS, ARGUMENTS...: runs the tool with the stand-in viewer exiting with STATUS
    local status=$1
    shift
    rm -f "$work/opened"
    PATH=$work/bin:$PATH XDG_OPEN_RECORD=$work/opened XDG_OPEN_STATUS=$status run "$@"
}
if [ "${#sim[@]}" -eq 1 ]; then
    cd "$work" || exit 1
    # A name that a shell would split and expand: it must arrive as one argument.
    odd="$work/a map; \$(touch expanded) *.svg"
    viewer 0 --map "$odd" --open "$example.script"
    check "--open writes the map, prints its summary and hands the map's full name to xdg-open as one argument" \
        test "$code" -eq 0 -a -s "$odd" -a "$(grep -c '^monitor ' <<<"$out")" -eq 3 -a -z "$err" \
        -a "$(cat "$work/opened" 2>/dev/null)" = "$odd" -a ! -e "$work/expanded"
    mkdir "$work/sub"
    viewer 0 --map sub/relative.svg --open "$example.script"
    check "--open with a relative name hands xdg-open the full name" \
        test "$code" -eq 0 -a "$(cat "$work/opened" 2>/dev/null)" = "$work/sub/relative.svg"
    viewer 4 --map "$work/failed.svg" --open "$example.script"
    check "a viewer that fails: exit 1, one line that passes on the first it printed, the map kept" \
        test "$code" -eq 1 -a -s "$work/failed.svg" -a -n "$out" \
        -a "$err" = "murvatel-sim: cannot open $work/failed.svg: xdg-open failed (exit status 4): xdg-open: no method available for opening it"
    # A name without a folder: with --open, a picture to look at, in a new
    # folder of the user's alone, made when the tool runs under
    # XDG_RUNTIME_DIR when that is an absolute name of a folder of the
    # user's that no one else may enter, else under TMPDIR; without --open,
    # a file in the current folder, as any other name.
    mkdir "$work/temporary"
    mkdir -m 700 "$work/runtime"
    mkdir -m 750 "$work/open-runtime"
    placed() {  # PARENT STATUS: the map went into a new folder of its own in PARENT, and was opened there
        local parent=$1 status=$2 map
        map=$(cat "$work/opened" 2>/dev/null)
        [[ $map == "$parent"/murvatel-map-??????/bare.svg ]] || { why="opened '$map'"; return 1; }
        [ "$code" -eq "$status" ] && cmp -s "$map" "$work/example.svg" && [ ! -e "$parent/bare.svg" ] &&
            [ "$(stat -c '%a %u' "${map%/*}")" = "700 $(id -u)" ] && [ "$(ls -A "${map%/*}")" = bare.svg ] &&
            [ "$(tail -1 <<<"$out")" = "The map is in $map." ] && [ ! -e "$work/bare.svg" ]
    }
    # XDG_RUNTIME_DIR, as a label and the value; only the first one is used.
    for runtime in "the user's alone:$work/runtime" "empty:" "a relative name (of a folder of the user's alone):runtime" \
        "a folder that its group may enter:$work/open-runtime" "a missing folder:$work/missing-runtime"; do
        label=${runtime%%:*} runtime=${runtime#*:}
        parent=$work/temporary where="\$TMPDIR"
        [ "$runtime" = "$work/runtime" ] && parent=$runtime where="\$XDG_RUNTIME_DIR"
        XDG_RUNTIME_DIR=$runtime TMPDIR=$work/temporary viewer 0 --map bare.svg --open "$example.script"
        check "--open with a name without a folder, XDG_RUNTIME_DIR $label: a new private folder in $where" \
            placed "$parent" 0
        previous=$(cat "$work/opened")
    done
    (unset XDG_RUNTIME_DIR; TMPDIR=$work/temporary viewer 0 --map bare.svg --open "$example.script" && placed "$work/temporary" 0)
    check "--open with a name without a folder and no XDG_RUNTIME_DIR: a new private folder in \$TMPDIR" test $? -eq 0
    check "each map of a name without a folder gets a folder of its own" test "$previous" != "$(cat "$work/opened")"
    XDG_RUNTIME_DIR=$work/runtime viewer 4 --map bare.svg --open "$example.script"
    check "a map in its own folder that the viewer cannot open is named in full in the message, and kept" \
        eval 'placed "$work/runtime" 1 && test "${err%%: xdg-open*}" = "murvatel-sim: cannot open $(cat "$work/opened")"'
    mkdir "$work/unwritten"
    XDG_RUNTIME_DIR= TMPDIR=$work/unwritten viewer 0 --map .. --open "$example.script"
    check "a map that cannot be written into its new folder leaves no folder behind, and is not opened" \
        test "$code" -eq 1 -a -z "$(ls -A "$work/unwritten")" -a ! -e "$work/opened"
    XDG_RUNTIME_DIR= TMPDIR=$work/missing-runtime viewer 0 --map bare.svg --open "$example.script"
    check "no folder can be made for the map: exit 1, one line, nothing opened" \
        test "$code" -eq 1 -a -z "$out" -a ! -e "$work/opened" \
        -a "$err" = "murvatel-sim: cannot make a folder for the map in $work/missing-runtime/: No such file or directory"
    TMPDIR=$work/temporary run --map kept.svg "$example.script"
    check "without --open a name without a folder is written in the current folder" \
        test "$code" -eq 0 -a -s "$work/kept.svg" -a ! -e "$work/temporary/kept.svg"
    PATH=$work/no-such-folder run --map "$work/unopened.svg" --open "$example.script"
    check "no xdg-open at all: exit 1, one line, the map kept" \
        test "$code" -eq 1 -a -s "$work/unopened.svg" \
        -a "$err" = "murvatel-sim: cannot open $work/unopened.svg: cannot start xdg-open: No such file or directory"
    cd - >/dev/null || exit 1
else
    # Under Wine the shell opens a file with the program that the prefix
    # sets for its kind: none for .svg files in a new prefix; then, for this
    # check alone, winebrowser, which hands a file on to xdg-open as a
    # Windows desktop hands a picture to its browser.
    wine=("${sim[@]:0:${#sim[@]}-1}")
    association() {  # add | delete
        if [ "$1" = add ]; then
            "${wine[@]}" reg add 'HKCR\.svg' /ve /d murvatel.map.test /f &&
                "${wine[@]}" reg add 'HKCR\murvatel.map.test\shell\open\command' /ve \
                    /d 'C:\windows\system32\winebrowser.exe "%1"' /f
        else
            "${wine[@]}" reg delete 'HKCR\.svg' /f
            "${wine[@]}" reg delete 'HKCR\murvatel.map.test' /f
        fi >/dev/null 2>&1
    }
    trap 'association delete; rm -rf "$work"' EXIT
    viewer 0 --map "$work/unopened.svg" --open "$example.script"
    check "no program for .svg files: exit 1, one line, the map kept" \
        test "$code" -eq 1 -a -s "$work/unopened.svg" -a ! -e "$work/opened" \
        -a "$err" = "murvatel-sim: cannot open $work/unopened.svg: Windows has no program set to open such a file"
    # A name without a folder goes into the temporary folder that Windows
    # names (GetTempPathW), here the prefix's, as cmd's %TMP% says.
    temporary=$("${wine[@]}" cmd /c 'echo %TMP%' 2>/dev/null | tr -d '\r')
    cd "$work" || exit 1
    run --map murvatel-bare.svg --open "$example.script"
    check "--open with a name without a folder writes the map into %TMP% (no viewer: exit 1, named in full)" \
        test "$code" -eq 1 -a -s "$(winepath -u "$temporary" 2>/dev/null)/murvatel-bare.svg" -a ! -e murvatel-bare.svg \
        -a "$err" = "murvatel-sim: cannot open $temporary\\murvatel-bare.svg: Windows has no program set to open such a file"
    cd - >/dev/null || exit 1
    rm -f "$(winepath -u "$temporary" 2>/dev/null)/murvatel-bare.svg"
    association add
    viewer 0 --map "$work/opened.svg" --open "$example.script"
    # winebrowser starts once the tool has handed the file over; it may
    # reach xdg-open only after the tool has ended.
    for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
    check "--open hands the map to the program set for .svg files" \
        test "$code" -eq 0 -a -z "$err" -a "$(cat "$work/opened" 2>/dev/null)" = "file://$work/opened.svg"
    association delete
fi
viewer 0 --map "$work/no-such-folder/map.svg" --open "$example.script"
check "a map that cannot be written is not opened" test "$code" -eq 1 -a ! -e "$work/opened"

# A map replaced keeps its file's mode.
if [ "$emulated" -eq 0 ]; then
    cp "$work/example.svg" "$work/private.svg"
    chmod 640 "$work/private.svg"
    run --map "$work/private.svg" "$example.script"
    check "a map replaced keeps its file's mode" test "$code" -eq 0 -a "$(stat -c %a "$work/private.svg")" = 640
fi

# What --map must not write over: any regular file that is not a map
# murvatel-sim wrote, the script above all; and layouts with nothing to
# map. Each is refused with exit 2 and one line, every file left as it was
# (its bytes and its mode), the script on standard input left unread.
kept() {  # EXPECTED MESSAGE, ARGUMENTS...: refused, and $work/files unchanged
    local message=$1
    shift
    run "$@" <"$work/piped.script"
    [ "$code" -eq 2 ] && [ -z "$out" ] && [ "$err" = "murvatel-sim: $message" ] &&
        [ "$(cd "$work/files" && sha256sum ./* && stat -c '%n %a' ./*)" = "$before" ] &&
        absent "$work/files/*.tmp-*"
}
mkdir "$work/files"
printf 'monitor 0 0 1920 1080
monitor 1920 0 3840 1080
' >"$work/files/mydesk.script"
printf '<svg xmlns="http://www.w3.org/2000/svg"/>
' >"$work/files/drawing.svg"
: >"$work/files/empty.svg"
printf '# only a comment

' >"$work/files/comments.script"
: >"$work/files/nothing.script"
printf 'monitor 0 0 10 10
clear
' >"$work/files/cleared.script"
printf 'monitor 0 0 1920 1080
monitor 3840 0 1920 1080
' >"$work/files/swapped.script"
printf 'monitor 0 0 1920 1080
monitor 1920 0 3840 0
' >"$work/files/flat.script"
cp "$work/example.svg" "$work/files/map.svg"
chmod 600 "$work/files/mydesk.script"
printf 'monitor 0 0 100 100
' >"$work/piped.script"
before=$(cd "$work/files" && sha256sum ./* && stat -c '%n %a' ./*)
takes="is there and is not a map murvatel-sim wrote, so it is left alone: --map takes the name of the SVG file to write, as in --map map.svg SCRIPT"
cd "$work/files" || exit 1
check "--map SCRIPT alone is refused, the script kept" kept "mydesk.script $takes" --map mydesk.script
check "--map SCRIPT SCRIPT is refused, the script kept" kept "mydesk.script $takes" --map mydesk.script mydesk.script
check "--map onto an SVG that is no map of murvatel-sim is refused, the file kept" \
    kept "drawing.svg $takes" --map drawing.svg mydesk.script
check "--map onto an empty file is refused, the file kept" kept "empty.svg $takes" --map empty.svg mydesk.script
check "--map onto a script with --this-desktop is refused, the script kept" \
    kept "mydesk.script $takes" --map mydesk.script --this-desktop
nothing="the script ends with no monitor to map (a line 'monitor LEFT TOP RIGHT BOTTOM' adds one)"
nopixel="the monitor holds no pixel: its left must be less than its right and its top less than its bottom"
check "an empty script is not mapped, the map kept" kept "nothing.script line 1: $nothing" --map map.svg nothing.script
check "a script of comments is not mapped" kept "comments.script line 2: $nothing" --map map.svg comments.script
check "a script whose monitors are cleared is not mapped" kept "cleared.script line 2: $nothing" --map map.svg cleared.script
check "a monitor with its left and right swapped is not mapped" \
    kept "swapped.script line 2: $nopixel" --map map.svg swapped.script
check "a monitor with no row is not mapped" kept "flat.script line 2: $nopixel" --map map.svg flat.script
check "standard input is named in a refusal" \
    eval 'run --map map.svg <comments.script; test "$code" -eq 2 -a "$err" = "murvatel-sim: standard input line 2: $nothing"'
check "a script's message names its file and line" \
    eval 'printf "monitor 0 0 1 1\nmoniter 0 0 1 1\n" >"$work/typo.script"; run --map map.svg "$work/typo.script";
        test "$code" -eq 2 -a "$err" = "murvatel-sim: $work/typo.script line 2: unknown word '"'moniter'"'"'
cd - >/dev/null || exit 1
# With no display to read, --this-desktop prints nothing and writes no map.
if [ "$emulated" -eq 0 ]; then
    DISPLAY= run --this-desktop
    check "--this-desktop with no display: exit 1, nothing printed" test "$code" -eq 1 -a -z "$out" -a -n "$err"
    DISPLAY= run --map "$work/no-display.svg" --this-desktop
    check "--map --this-desktop with no display: exit 1, no map" test "$code" -eq 1 -a -z "$out" -a ! -e "$work/no-display.svg"
fi
# Windows PowerShell 5.1's "> mydesk.script": UTF-16 with a byte order mark
# and CRLF line ends, mapped as its UTF-8 would be.
printf 'monitor 0 0 1920 1080\r\nmonitor 1920 1080 3840 2160\r\n' >"$work/utf8.script"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/utf8.script"; } >"$work/powershell.script"
run --map "$work/utf8.svg" "$work/utf8.script"
utf8_out=$out
run --map "$work/powershell.svg" "$work/powershell.script"
check "PowerShell's UTF-16 script is mapped as its UTF-8 is" \
    eval 'test "$code" -eq 0 -a -n "$utf8_out" -a "$out" = "$utf8_out" && cmp -s "$work/utf8.svg" "$work/powershell.svg"'

run --version
check "--version prints the project's version" test "$code" -eq 0 -a "$out" = "murvatel-sim $version"

refused() {  # EXPECTED MESSAGE, ARGUMENTS...
    local message=$1
    shift
    run "$@"
    [ "$code" -eq 2 ] && [ -z "$out" ] && [ "$err" = "murvatel-sim: $message" ]
}
check "--map without a file is refused" refused "--map takes the name of the SVG file to write" --map
check "--map before an option is refused" refused "--map takes the name of the SVG file to write" --map --this-desktop
check "--this-desktop with a script is refused" \
    refused "--this-desktop takes the place of a script: give one of them" --this-desktop "$example.script"
check "--calls with --map is refused" refused "--calls goes only with a replayed script" --calls --map "$work/x.svg" "$example.script"
check "--open without --map is refused" refused "--open goes only with --map" --open "$example.script"
check "--desktop without --map is refused" refused "--desktop goes only with --map" --desktop kwin "$example.script"
check "--desktop with a rule it does not know is refused" \
    refused "--desktop: 'desktop' takes windows, kwin or wlroots, not 'gnome'" --desktop gnome --map "$work/x.svg" "$example.script"
check "--desktop with nothing after it is refused" \
    refused "--desktop takes the rule, as in --desktop kwin or --desktop wlroots" --map "$work/x.svg" --desktop

# The command line's rule takes the place of the script's, and the options
# of a script mapped by a compositor's rule count for nothing.
printf 'desktop kwin\noptions murvatel lag 2147483600\nmonitor 0 0 100 100\nmonitor 100 0 200 100\n' >"$work/kwin.script"
run --map "$work/kwin.svg" "$work/kwin.script"
check "the script's desktop line chooses the rule" grep -qx 'edge 1 right 15..85 crosses 2 after 100' <<<"$out"
run --map "$work/kwin.svg" --desktop "kwin  edge-barrier 0	corner-barrier off" "$work/kwin.script"
check "--desktop takes the place of the script's line" grep -qx 'edge 1 right 1..98 crosses 2' <<<"$out"
run --map "$work/kwin.svg" --desktop windows "$work/kwin.script"
check "--desktop windows maps by the Windows rule, options and all" test "$code" -eq 1

check "--stop with another argument is refused" refused "--stop takes no other argument" --stop "$example.script"
# --stop is for murvatel.exe; under Wine here none runs (e2e/run-msi ends running ones).
run --stop
if [ "$emulated" -eq 0 ]; then
    check "--stop outside Windows: exit 2, pointing to pkill for this user" test "$code" -eq 2 -a -z "$out" \
        -a "$err" = 'murvatel-sim: --stop is for murvatel.exe on Windows; on X11, pkill -x -u "$USER" murvatel ends your murvatel'
else
    check "--stop with no murvatel.exe running: exit 0, and says so" test "$code" -eq 0 -a -z "$err" \
        -a "$out" = "murvatel-sim: no murvatel.exe of yours runs on this desktop"
fi

finish_checks
