#!/usr/bin/env bash
# murvatel-sim --this-desktop on KDE Plasma's, sway's and Hyprland's Wayland
# sessions, where it reads the outputs from kscreen-doctor -j, swaymsg -t
# get_outputs -r and hyprctl monitors -j: here stand-ins on PATH that check
# their arguments and print what those tools print (an output at 125 %, a
# rotated one, a disabled one), fail as they do without their compositor,
# print what is not JSON, or are missing; and KWin's barriers read from the
# user's kwinrc.
# Usage: compositor_desktop_cases.sh SIM
set -u
sim=$1
source "$(dirname "$0")/../scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-compositors.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/answers" "$work/fails" "$work/garbled" "$work/idle" "$work/none" "$work/home" "$work/config"

# kscreen-doctor -j of Plasma 6: DP-1 at 125 % (2400 x 1350 is 1920 x 1080
# logical), HDMI-A-1 turned right (rotation 8) and primary (priority 1),
# eDP-1 disabled, DP-2 below DP-1.
kscreen_output() {  # NAME ENABLED X Y SCALE ROTATION PRIORITY WIDTH HEIGHT
    cat <<OUTPUT
        {
            "clones": [
            ],
            "connected": true,
            "currentModeId": "2",
            "enabled": $2,
            "followPreferredMode": false,
            "icon": "",
            "id": 1,
            "modes": [
                {
                    "id": "1",
                    "name": "3840x2160@60",
                    "refreshRate": 60,
                    "size": {
                        "height": 2160,
                        "width": 3840
                    }
                },
                {
                    "id": "2",
                    "name": "$8x$9@60",
                    "refreshRate": 59.95100021362305,
                    "size": {
                        "height": $9,
                        "width": $8
                    }
                }
            ],
            "name": "$1",
            "pos": {
                "x": $3,
                "y": $4
            },
            "preferredModes": [
                "1"
            ],
            "priority": $7,
            "replicationSource": 0,
            "rotation": $6,
            "scale": $5,
            "size": {
                "height": 1080,
                "width": 1920
            },
            "sizeMM": {
                "height": 340,
                "width": 600
            },
            "type": 14
        }
OUTPUT
}
{
    echo '#!/bin/sh'
    echo ': >"${0%/*}/ran"'
    echo 'if [ "$*" != "-j" ]; then echo "stand-in kscreen-doctor: unexpected arguments: $*" >&2; exit 9; fi'
    echo "cat <<'ANSWER'"
    echo '{'
    echo '    "features": 63,'
    echo '    "outputs": ['
    kscreen_output DP-1 true 0 0 1.25 1 2 2400 1350; echo '        ,'
    kscreen_output HDMI-A-1 true 1920 0 1 8 1 1920 1080; echo '        ,'
    kscreen_output eDP-1 false 0 0 1 1 0 1920 1080; echo '        ,'
    kscreen_output DP-2 true 0 1080 1 1 3 1920 1080
    echo '    ],'
    echo '    "screen": {"currentSize": {"height": 2160, "width": 3000}, "id": 0, "maxActiveOutputsCount": 0},'
    echo '    "tabletModeAvailable": false,'
    echo '    "tabletModeEngaged": false'
    echo '}'
    echo 'ANSWER'
} >"$work/answers/kscreen-doctor"

# swaymsg -t get_outputs -r: eDP-1 at 125 % (its rect 1536 x 864), DP-1
# turned 270 degrees, HDMI-A-1 disabled.
sway_output() {  # NAME ACTIVE X Y WIDTH HEIGHT SCALE TRANSFORM
    cat <<OUTPUT
  {
    "id": 4,
    "type": "output",
    "orientation": "none",
    "percent": 0.5,
    "urgent": false,
    "marks": [],
    "layout": "output",
    "border": "none",
    "current_border_width": 0,
    "rect": {
      "x": $3,
      "y": $4,
      "width": $5,
      "height": $6
    },
    "name": "$1",
    "primary": false,
    "make": "Dell Inc.",
    "model": "DELL U2720Q",
    "serial": "ABC123",
    "modes": [
      {
        "width": 1920,
        "height": 1080,
        "refresh": 60000,
        "picture_aspect_ratio": "none"
      }
    ],
    "non_desktop": false,
    "active": $2,
    "dpms": $2,
    "power": $2,
    "scale": $7,
    "scale_filter": "linear",
    "transform": "$8",
    "adaptive_sync_status": "disabled",
    "current_workspace": "1",
    "current_mode": {
      "width": 1920,
      "height": 1080,
      "refresh": 60000,
      "picture_aspect_ratio": "none"
    },
    "max_render_time": 0,
    "allow_tearing": false,
    "focused": false,
    "subpixel_hinting": "unknown"
  }
OUTPUT
}
{
    echo '#!/bin/sh'
    echo 'if [ "$*" != "-t get_outputs -r" ] || [ $# -ne 3 ]; then echo "stand-in swaymsg: unexpected arguments: $*" >&2; exit 9; fi'
    echo "cat <<'ANSWER'"
    echo '['
    sway_output eDP-1 true 0 0 1536 864 1.25 normal; echo '  ,'
    sway_output HDMI-A-1 false 0 0 0 0 1.0 normal; echo '  ,'
    sway_output DP-1 true 1536 0 1080 1920 1.0 270
    echo ']'
    echo 'ANSWER'
} >"$work/answers/swaymsg"
{
    echo '#!/bin/sh'
    echo "echo '['"
    sway_output HDMI-A-1 false 0 0 0 0 1.0 normal | sed "s/.*/echo '&'/"
    echo "echo ']'"
} >"$work/idle/swaymsg"
# hyprctl monitors -j: DP-1 at 125 % (2400 x 1350 is 1920 x 1080 logical),
# DP-2 turned a quarter (transform 1).
hyprland_monitor() {  # NAME X Y WIDTH HEIGHT SCALE TRANSFORM
    cat <<OUTPUT
{
    "id": 0,
    "name": "$1",
    "description": "Dell Inc. DELL U2720Q ABC123 (DP-1)",
    "make": "Dell Inc.",
    "model": "DELL U2720Q",
    "serial": "ABC123",
    "width": $4,
    "height": $5,
    "physicalWidth": 600,
    "physicalHeight": 340,
    "refreshRate": 59.99700,
    "x": $2,
    "y": $3,
    "activeWorkspace": {
        "id": 1,
        "name": "1"
    },
    "specialWorkspace": {
        "id": 0,
        "name": ""
    },
    "reserved": [0, 30, 0, 0],
    "scale": $6,
    "transform": $7,
    "focused": true,
    "dpmsStatus": true,
    "vrr": false,
    "solitary": "0",
    "activelyTearing": false,
    "directScanoutTo": "0",
    "disabled": false,
    "currentFormat": "XRGB8888",
    "mirrorOf": "none",
    "availableModes": ["3840x2160@60.00Hz","1920x1080@60.00Hz"]
}
OUTPUT
}
{
    echo '#!/bin/sh'
    echo 'if [ "$*" != "monitors -j" ] || [ $# -ne 2 ]; then echo "stand-in hyprctl: unexpected arguments: $*" >&2; exit 9; fi'
    echo "cat <<'ANSWER'"
    echo '['
    hyprland_monitor DP-1 0 0 2400 1350 1.25 0; echo ','
    hyprland_monitor DP-2 1920 0 1920 1080 1.00 1
    echo ']'
    echo 'ANSWER'
} >"$work/answers/hyprctl"
cat >"$work/fails/kscreen-doctor" <<'STAND_IN'
#!/bin/sh
echo "kscreen.kwayland: Could not connect to the Wayland display" >&2
exit 1
STAND_IN
cat >"$work/fails/swaymsg" <<'STAND_IN'
#!/bin/sh
echo "Unable to retrieve socket path" >&2
exit 1
STAND_IN
printf '#!/bin/sh\necho "Unknown option: -j"\n' >"$work/garbled/kscreen-doctor"
printf '#!/bin/sh\necho "[{\\"name\\": \\"DP-1\\", \\"active\\": true, "\n' >"$work/garbled/swaymsg"
cat >"$work/fails/hyprctl" <<'STAND_IN'
#!/bin/sh
echo "HYPRLAND_INSTANCE_SIGNATURE not set! (is hyprland running?)" >&2
exit 1
STAND_IN
chmod +x "$work"/*/kscreen-doctor "$work"/*/swaymsg "$work"/*/hyprctl

# murvatel-sim --this-desktop run with the stand-ins of DIR first on PATH,
# no X display, HOME an empty folder and the rest of the environment given.
run_in() {
    local dir=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP -u XDG_CONFIG_HOME \
        HOME="$work/home" PATH="$dir:$PATH" "$@" "$sim" --this-desktop >"$work/out" 2>"$work/err"
}

kde_monitors="monitor 1920 0 3000 1920
monitor 0 0 1920 1080
monitor 0 1080 1920 2160"
lists() {
    local expected=$1 code
    shift
    run_in "$work/answers" "$@"; code=$?
    [ "$code" -eq 0 ] && [ "$(cat "$work/out")" = "$expected" ] && [ ! -s "$work/err" ] ||
        { why="exit $code, '$(cat "$work/out")' '$(cat "$work/err")'"; return 1; }
}
check "KDE on Wayland, no kwinrc: KWin's defaults, then the enabled outputs in logical pixels, the primary first" \
    lists "desktop kwin edge-barrier 100 corner-barrier on
$kde_monitors" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE

printf '[Windows]\nBorderSnapZone=10\n\n[EdgeBarrier]\nCornerBarrier=false\nEdgeBarrier=0\n' >"$work/config/kwinrc"
mkdir -p "$work/home/.config"
printf '[EdgeBarrier]\nEdgeBarrier=250\n' >"$work/home/.config/kwinrc"
check "KDE: the barriers of \$XDG_CONFIG_HOME/kwinrc" \
    lists "desktop kwin edge-barrier 0 corner-barrier off
$kde_monitors" WAYLAND_DISPLAY=wayland-0 XDG_CURRENT_DESKTOP=KDE XDG_CONFIG_HOME="$work/config"
check "KDE: without XDG_CONFIG_HOME, those of ~/.config/kwinrc" \
    lists "desktop kwin edge-barrier 250 corner-barrier on
$kde_monitors" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
rm -r "$work/home/.config"

check "sway: the wlroots rule, then the active outputs' logical rectangles in the order listed" \
    lists "desktop wlroots
monitor 0 0 1536 864
monitor 1536 0 2616 1920" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway

check "Hyprland: the wlroots rule, then its monitors in logical pixels in the order listed" \
    lists "desktop wlroots
monitor 0 0 1920 1080
monitor 1920 0 3000 1920" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=Hyprland

# The map of the live layout names the desktop first and judges by its
# rule: apart from that sentence, it is the map of the listed lines saved as
# a script.
maps_as_listed() {
    local desktop=$1 name=$2
    run_in "$work/answers" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP="$desktop" &&
        mv "$work/out" "$work/listed.script" &&
        "$sim" --map "$work/listed.svg" "$work/listed.script" >"$work/listed" 2>&1 &&
        env -u DISPLAY -u XDG_CONFIG_HOME HOME="$work/home" PATH="$work/answers:$PATH" XDG_SESSION_TYPE=wayland \
            XDG_CURRENT_DESKTOP="$desktop" "$sim" --map "$work/live.svg" --this-desktop >"$work/live" 2>&1 ||
        { why="'$(cat "$work/err" "$work/listed" "$work/live" 2>/dev/null | head -3)'"; return 1; }
    local heading="Read from this desktop: $name."
    [ "$(grep -m1 -v '^\(monitor\|edge\|corner\|summary\) ' "$work/live")" = "$heading" ] &&
        grep -qF "$heading" "$work/live.svg" && diff <(grep -vxF "$heading" "$work/live") "$work/listed" >/dev/null ||
        { why="'$(diff <(grep -vxF "$heading" "$work/live") "$work/listed" | head -5)' '$(grep -v '^\(monitor\|edge\|corner\) ' "$work/live" | head -3)'"; return 1; }
}
check "KDE: --map --this-desktop names the desktop first and maps by KWin's rule, as its listed lines do" \
    maps_as_listed KDE "KDE Plasma on Wayland"
check "sway: --map --this-desktop names the desktop first and maps by the wlroots rule, as its listed lines do" \
    maps_as_listed sway sway

x11_on_kde() {
    local code
    rm -f "$work/answers/ran"
    run_in "$work/answers" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=KDE; code=$?
    [ "$code" -eq 1 ] && [ ! -e "$work/answers/ran" ] &&
        [ "$(cat "$work/err")" = "murvatel-sim: cannot open the X display (DISPLAY is not set)" ] ||
        { why="exit $code, '$(cat "$work/err")'$([ -e "$work/answers/ran" ] && echo ', kscreen-doctor ran')"; return 1; }
}
check "KDE on X11: the X display, kscreen-doctor not run" x11_on_kde

refused() {
    local dir=$1 desktop=$2 message=$3 code
    run_in "$dir" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP="$desktop"; code=$?
    [ "$code" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$message" ] ||
        { why="exit $code, '$(cat "$work/out")' '$(cat "$work/err")'"; return 1; }
}
cannot="murvatel-sim: cannot read the monitors of this Wayland session from"
check "kscreen-doctor fails: its message, exit 1" refused "$work/fails" KDE \
    "$cannot kscreen-doctor: kscreen-doctor failed (exit status 1): kscreen.kwayland: Could not connect to the Wayland display"
check "swaymsg fails: its message, exit 1" refused "$work/fails" sway \
    "$cannot swaymsg: swaymsg failed (exit status 1): Unable to retrieve socket path"
check "kscreen-doctor prints no JSON: a message, exit 1" refused "$work/garbled" KDE "$cannot kscreen-doctor: not JSON"
check "swaymsg's JSON cut short: a message, exit 1" refused "$work/garbled" sway "$cannot swaymsg: not JSON"
check "sway with no active output: a message, exit 1" refused "$work/idle" sway "$cannot swaymsg: it lists no output in use"
check "no kscreen-doctor: a message, exit 1" refused "$work/none" KDE \
    "$cannot kscreen-doctor: cannot start kscreen-doctor: No such file or directory"
check "hyprctl fails: its message, exit 1" refused "$work/fails" Hyprland \
    "$cannot hyprctl: hyprctl failed (exit status 1): HYPRLAND_INSTANCE_SIGNATURE not set! (is hyprland running?)"
check "no swaymsg: a message, exit 1" refused "$work/none" sway "$cannot swaymsg: cannot start swaymsg: No such file or directory"

finish_checks
