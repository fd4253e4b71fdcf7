#!/usr/bin/env bash
# murvatel-sim --this-desktop on GNOME's Wayland session, where it reads
# GNOME's logical monitors through gdbus: here a stand-in gdbus on PATH that checks
# its arguments and prints an answer of GetCurrentState (the four monitors
# of a stuck corner, the primary listed second, the first at 125 %), fails
# as gdbus does without GNOME, or is missing.
# Usage: gnome_desktop_cases.sh SIM
set -u
sim=$1
source "$(dirname "$0")/../scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-gnome.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/answers" "$work/fails" "$work/none"

cat >"$work/answers/gdbus" <<'STAND_IN'
#!/bin/sh
: >"${0%/*}/ran"
expected="call --session --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.GetCurrentState"
if [ "$*" != "$expected" ] || [ $# -ne 8 ]; then echo "stand-in gdbus: unexpected arguments: $*" >&2; exit 9; fi
cat <<'ANSWER'
(uint32 4, [(('Meta-0', 'MetaVendor', 'MetaVirtualMonitor', '0x0000'), [('2400x1350@60.000', 2400, 1350, 60.0, 1.25, [1.0, 1.25], {'is-current': <true>, 'is-preferred': <true>})], {'is-builtin': <false>, 'display-name': <'Virtual 0'>}), (('Meta-1', 'MetaVendor', 'MetaVirtualMonitor', '0x0001'), [('1920x1080@60.000', 1920, 1080, 60.0, 1.0, [1.0], {'is-current': <true>, 'is-preferred': <true>})], {'is-builtin': <false>, 'display-name': <'Virtual 1'>}), (('Meta-2', 'MetaVendor', 'MetaVirtualMonitor', '0x0002'), [('960x1080@60.000', 960, 1080, 60.0, 1.0, [1.0], {'is-current': <true>, 'is-preferred': <true>})], {'is-builtin': <false>, 'display-name': <'Virtual 2'>}), (('Meta-3', 'MetaVendor', 'MetaVirtualMonitor', '0x0003'), [('3840x1080@60.000', 3840, 1080, 60.0, 1.0, [1.0], {'is-current': <true>, 'is-preferred': <true>})], {'is-builtin': <false>, 'display-name': <'Virtual 3'>})], [(0, 0, 1.25, uint32 0, false, [('Meta-0', 'MetaVendor', 'MetaVirtualMonitor', '0x0000')], @a{sv} {}), (1920, 1080, 1.0, uint32 0, true, [('Meta-1', 'MetaVendor', 'MetaVirtualMonitor', '0x0001')], @a{sv} {}), (0, 1080, 1.0, uint32 0, false, [('Meta-2', 'MetaVendor', 'MetaVirtualMonitor', '0x0002')], @a{sv} {}), (0, 2160, 1.0, uint32 0, false, [('Meta-3', 'MetaVendor', 'MetaVirtualMonitor', '0x0003')], @a{sv} {})], {'layout-mode': <uint32 1>, 'supports-changing-layout-mode': <true>, 'global-scale-required': <false>, 'legacy-ui-scaling-factor': <1>})
ANSWER
STAND_IN
cat >"$work/fails/gdbus" <<'STAND_IN'
#!/bin/sh
echo "Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable" >&2
exit 1
STAND_IN
chmod +x "$work/answers/gdbus" "$work/fails/gdbus"

# murvatel-sim run with the stand-ins of DIR first on PATH, no X display,
# and the rest of the environment given.
run_in() {
    local dir=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP PATH="$dir:$PATH" "$@" "$sim" --this-desktop \
        >"$work/out" 2>"$work/err"
}

# 2400 x 1350 at 125 % is 1920 x 1080 in logical pixels; the primary first.
expected="monitor 1920 1080 3840 2160
monitor 0 0 1920 1080
monitor 0 1080 960 2160
monitor 0 2160 3840 3240"
lists() {
    local code
    run_in "$work/answers" "$@"; code=$?
    [ "$code" -eq 0 ] && [ "$(cat "$work/out")" = "$expected" ] ||
        { why="exit $code, '$(cat "$work/out")' '$(cat "$work/err")'"; return 1; }
}
check "XDG_SESSION_TYPE=wayland on GNOME: its logical monitors" lists XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
check "WAYLAND_DISPLAY set on ubuntu:GNOME: its logical monitors" lists WAYLAND_DISPLAY=wayland-0 XDG_CURRENT_DESKTOP=ubuntu:GNOME

maps() {
    env -u DISPLAY PATH="$work/answers:$PATH" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
        "$sim" --map "$work/live.svg" --this-desktop >"$work/out" 2>&1 &&
        [ -s "$work/live.svg" ] && grep -qx "monitor 1 1920 1080 3840 2160" "$work/out" ||
        { why="'$(head -3 "$work/out")'"; return 1; }
}
check "--map --this-desktop maps GNOME's logical monitors" maps

refused() {
    local dir=$1 message=$2 code
    run_in "$dir" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME; code=$?
    [ "$code" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$message" ] ||
        { why="exit $code, '$(cat "$work/err")'"; return 1; }
}
cannot="murvatel-sim: cannot read the monitors of this Wayland session from GNOME's display configuration"
check "gdbus fails: its message, exit 1" refused "$work/fails" \
    "$cannot: gdbus failed (exit status 1): Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable"
missing() {
    local code
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/none" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME "$sim" --this-desktop \
        >"$work/out" 2>"$work/err"; code=$?
    [ "$code" -eq 1 ] && [ "$(cat "$work/err")" = "$cannot: cannot start gdbus: No such file or directory" ] ||
        { why="exit $code, '$(cat "$work/err")'"; return 1; }
}
check "no gdbus: a message, exit 1" missing

x11_elsewhere() {
    local code
    rm -f "$work/answers/ran"
    run_in "$work/answers" "$@"; code=$?
    [ "$code" -eq 1 ] && [ ! -e "$work/answers/ran" ] &&
        [ "$(cat "$work/err")" = "murvatel-sim: cannot open the X display (DISPLAY is not set)" ] ||
        { why="exit $code, '$(cat "$work/err")'$([ -e "$work/answers/ran" ] && echo ', gdbus ran')"; return 1; }
}
check "GNOME on X11: the X display, gdbus not run" x11_elsewhere XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
check "another Wayland desktop: its X display, gdbus not run" x11_elsewhere XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=LXQt

finish_checks
