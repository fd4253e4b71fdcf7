# Shared by the end-to-end runs, the demo and the benchmarks under Wine and
# X11: a headless X server with real monitors, a fresh Wine prefix on it, the
# driver program, and the clean-up of all of it by process id (with
# stop_processes from scripts/lib.sh, which also gives the checks' PASS and
# FAIL lines).
#
# Source it, then call begin_session before anything else: it makes the
# temporary folder and sets the traps that end every process started and
# remove the folder, on any exit and on Ctrl-C.
# After start_desktop: DISPLAY, WINEPREFIX and the driver are ready.
# Before start_wine, wine_dpi may name the prefix's scaling in dots per
# inch (LogPixels: 96 is 100 %, 144 is 150 %).

source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

work_dir=""       # made by begin_session
xorg_pid=""       # set only when we started the X server
started_pids=()   # every other process we started, the X11 program and Wine's

begin_session() {
    trap end_session EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    work_dir=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-e2e.XXXXXX")
    # Debian 13's wineserver (Wine 10) aborts with "free(): invalid pointer"
    # whenever TMPDIR is set, to any value, so nothing started from here
    # gets it; the server's folder that Wine leaves in /tmp goes in
    # end_session.
    unset TMPDIR
}

# Wake-ups of all threads of a process so far: its voluntary context
# switches, each a sleep it was woken from. The involuntary ones, where the
# scheduler put it aside for another process, count the machine's load.
wakeups() { awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum }' /proc/"$1"/task/*/status; }

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Xorg with the dummy video driver: unlike Xvfb it has RandR outputs, which
# is what Wine reads its monitors from. Arguments go to the server, such as
# -extension NAME to start it without an extension.
start_xorg() {
    : "${work_dir:?begin_session first}"
    cat >"$work_dir/xorg.conf" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "AllowMouseOpenFail" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 1.0-2000.0
    VertRefresh 1.0-2000.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    SubSection "Display"
        Virtual 8192 4096
    EndSubSection
EndSection
EOF
    # Xorg takes the first free display number itself and writes it to fd 3
    # once it accepts connections, so two runs started together never clash.
    local options=(-displayfd 3 -config "$work_dir/xorg.conf" -logfile "$work_dir/xorg.log"
                   -noreset -nolisten tcp -novtswitch -sharevts "$@")
    Xorg "${options[@]}" 3>"$work_dir/display" >/dev/null 2>&1 &
    xorg_pid=$!
    retry 100 0.1 xorg_ready_or_gone && running "$xorg_pid" && return 0
    echo "Xorg did not start; the end of its log:" >&2
    tail -n 5 "$work_dir/xorg.log" >&2 2>/dev/null
    return 1
}

xorg_ready_or_gone() {
    running "$xorg_pid" || return 0
    [ -s "$work_dir/display" ] || return 1
    export DISPLAY=":$(head -1 "$work_dir/display")"
    # A server started without RandR answers anything but xrandr.
    xrandr >/dev/null 2>&1 || xdotool getmouselocation >/dev/null 2>&1
}

# Lays out the monitors: one "WxH+X+Y" per monitor, the first the primary at
# (0, 0) so that X and Win32 coordinates agree. Outputs left over are off.
set_layout() {
    local args=() output=0 right=0 bottom=0 monitor
    for monitor in "$@"; do
        local size=${monitor%%+*} w h x y
        w=${size%x*} h=${size#*x}
        x=$(cut -d+ -f2 <<<"$monitor") y=$(cut -d+ -f3 <<<"$monitor")
        if ! xrandr | grep -q "^   $size "; then
            xrandr --newmode "$size" 60 "$w" $((w + 8)) $((w + 16)) $((w + 24)) \
                "$h" $((h + 2)) $((h + 4)) $((h + 6)) 2>/dev/null || true
        fi
        xrandr --addmode "DUMMY$output" "$size" 2>/dev/null || true
        args+=(--output "DUMMY$output" --mode "$size" --pos "${x}x${y}")
        [ "$output" -eq 0 ] && args+=(--primary)
        right=$((x + w > right ? x + w : right)) bottom=$((y + h > bottom ? y + h : bottom))
        output=$((output + 1))
    done
    for ((; output < 16; output++)); do args+=(--output "DUMMY$output" --off); done
    xrandr --fb "${right}x${bottom}" "${args[@]}"
    # Without one more plain query Wine often still sees the old layout.
    xrandr >/dev/null
}

# The monitors as the programs read them from X, the active CRTCs, as
# "monitor L T R B" lines: the primary first, then the others in the order
# of their CRTCs. xrandr lists the outputs, each with its CRTC's geometry;
# a CRTC that shows on two outputs is one monitor, the primary if either is.
xrandr_monitors() {
    xrandr --verbose | awk '
        / connected / {
            geometry = ""; primary = ($3 == "primary")
            for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$/) geometry = $i
        }
        /^\tCRTC:/ && geometry != "" {
            split(geometry, g, /[x+]/)
            rect[$2] = g[3] " " g[4] " " g[3] + g[1] " " g[4] + g[2]
            if (!($2 in later) || primary) later[$2] = !primary
            geometry = ""
        }
        END { for (crtc in rect) printf "%d %d monitor %s\n", later[crtc], crtc, rect[crtc] }' |
        sort -k1,1n -k2,2n | cut -d' ' -f3-
}

# The monitors as Wine should report them, in the driver's "L,T,R,B" form.
expected_monitors() {
    local monitor rects=()
    for monitor in "$@"; do
        local size=${monitor%%+*} x y
        x=$(cut -d+ -f2 <<<"$monitor") y=$(cut -d+ -f3 <<<"$monitor")
        rects+=("$x,$y,$((x + ${size%x*})),$((y + ${size#*x}))")
    done
    printf '%s\n' "${rects[@]}" | sort -t, -k1,1n -k2,2n | paste -sd' '
}

# murvatel-sim's "monitor L T R B" lines in the same form.
as_rectangles() { sed -E 's/^monitor ([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+)$/\1,\2,\3,\4/' | sort -t, -k1,1n -k2,2n | paste -sd' '; }

# Sets the layout and waits until Wine reports it; on failure $reply says
# what Wine sees.
use_layout() {
    set_layout "$@"
    local want
    want=$(expected_monitors "$@")
    retry 50 0.1 wine_sees_monitors "$want" && return 0
    reply="Wine does not see the layout $want, it sees ${reply#ok }"
    return 1
}

wine_sees_monitors() { ask monitors && [ "$reply" = "ok $1" ]; }

# A fresh prefix, its server kept up for the whole run. Managed=N: without a
# window manager Wine otherwise waits 2 s on every hide of a shown window.
# A scaling is read once by each process and by the server, so after
# setting it the server and the prefix's processes are ended and a fresh
# server is started.
wine_dpi=""
start_wine() {
    : "${work_dir:?begin_session first}"
    export WINEPREFIX="$work_dir/prefix"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    if [ -n "$wine_dpi" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$wine_dpi" /f >/dev/null 2>&1
        timeout 10 wineserver -k 2>/dev/null || true
        timeout 10 wineserver -w 2>/dev/null || true
    fi
    wineserver -p
}

# The driver runs for the whole session. ask sends it one command and puts
# its answer in $reply; it returns 0 on an answer beginning with "ok". It
# must run in this shell, not in $(...): subshells lose the coprocess.
start_driver() {
    coproc DRIVER { exec wine "$1" 2>/dev/null; }
    started_pids+=("$DRIVER_PID")
    ask monitors
}

# Each question carries a number, which the driver puts before its answer:
# an answer that comes after its question has timed out is then passed
# over, never taken for the answer to a later one.
reply="" question=0 answer_timeout=10
ask() {
    question=$((question + 1))
    echo "$question $*" >&"${DRIVER[1]}"
    local line
    while IFS= read -r -t "$answer_timeout" line <&"${DRIVER[0]}"; do
        line=${line%$'\r'}
        [ "${line%% *}" = "$question" ] || continue
        reply=${line#* }
        [[ $reply == ok* ]]
        return
    done
    reply="error the driver did not answer '$*'"
    return 1
}

# The program, the replay tool and the driver, as the `windows` preset
# builds them.
check_build() {
    local file
    for file in "$1/murvatel.exe" "$1/murvatel-sim.exe" "$1/e2e/e2e_driver.exe"; do
        [ -f "$file" ] || { echo "missing $file: build with cmake --preset windows && cmake --build --preset windows" >&2; return 1; }
    done
}

start_desktop() {
    local driver=$1
    shift
    start_xorg || return 1
    start_wine
    start_driver "$driver" || { echo "the driver does not answer: $reply" >&2; return 1; }
    use_layout "$@" || { echo "$reply" >&2; return 1; }
}

# The program runs as C:\murvatel.exe, so that its command line, which it
# reads whole, path included, holds no word from the build directory's path.
install_program() {
    cp "$1" "$WINEPREFIX/drive_c/murvatel.exe"
}

# Starts murvatel.exe with the given options, plainly or, after
# --minimised, with start /min (which passes the exit code on). Sets
# program_pid, the unix process whose exit code is the program's (for a
# plain start the program itself, for a minimised one the start command),
# and windows_pid, the program's Windows process id.
program_pid="" windows_pid=""
start_program() {
    local launcher=()
    if [ "${1:-}" = --minimised ]; then
        launcher=(start /min /wait)
        shift
    fi
    wine "${launcher[@]}" 'C:\murvatel.exe' "$@" 2>/dev/null &
    program_pid=$!
    started_pids+=("$program_pid")
    retry 50 0.1 program_found_or_gone && running "$program_pid"
}

program_found_or_gone() {
    running "$program_pid" || return 0
    ask pid murvatel.exe && windows_pid=${reply#ok }
}

# Starts the X11 program with the given options, its standard error in
# $work_dir/stderr; sets program_pid. It runs as "murvatel": it reads its
# whole command line, its own path first, and the build directory's path
# must not lend it a word.
start_x11_program() {
    : "${work_dir:?begin_session first}"
    local binary=$1
    shift
    (exec -a murvatel "$binary" "$@") 2>"$work_dir/stderr" &
    program_pid=$!
    started_pids+=("$program_pid")
}

# Waits up to 5 s for the program to end and sets program_exit to its exit
# code; a program that does not end is stopped and gives "none".
program_exit=""
wait_program() {
    if retry 50 0.1 none_running "$program_pid"; then
        program_exit=0
        wait "$program_pid" || program_exit=$?
    else
        stop_processes "$program_pid"
        program_exit=none
    fi
}

# The pointer as X has it, "X,Y".
pointer() { xdotool getmouselocation | sed -E 's/x:([0-9-]+) y:([0-9-]+).*/\1,\2/'; }

# Puts the pointer at X,Y, lets a tick see it, then moves it by DX,DY while
# the program (started plainly) is paused, so that where the pointer got stuck can be read
# before the program acts on it. Sets $stuck.
stuck=""
slide_pointer() {
    local x=$1 y=$2 dx=$3 dy=$4
    xdotool mousemove "$x" "$y"
    sleep 0.1
    kill -STOP "$program_pid"
    xdotool mousemove_relative -- "$dx" "$dy"
    stuck=$(pointer)
    kill -CONT "$program_pid"
}

# The Wine processes of one prefix, found by their environment. Wine's own
# services (services.exe, winedevice.exe, plugplay.exe, ...) can outlive a
# server that was ended under them and then run on for ever, so they are
# looked for after the server has gone.
prefix_wine_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/} pid=${pid%/environ}
        [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == */wine* ]] || continue
        grep -qzxF "WINEPREFIX=$1" "$environ" 2>/dev/null && echo "$pid"
    done
}

# Ends everything we started: our prefix's Wine server and with it all its
# processes, then every process we started, then the X server if it is
# ours, and removes the temporary folder and the folder that the server
# kept in /tmp (in /tmp/.wine-UID/ or, Debian's Wine, in /tmp/wine-XXXXXX/).
# Each step is bounded in time, so a further Ctrl-C is not needed and is
# ignored. Only our own prefix's server is ended, never that of a
# WINEPREFIX the caller had set.
end_session() {
    trap '' INT TERM
    local ours=""
    [ -n "$work_dir" ] && [ "${WINEPREFIX:-}" = "$work_dir/prefix" ] && ours=yes
    if [ -n "$ours" ]; then
        timeout 10 wineserver -k 2>/dev/null || true
        timeout 10 wineserver -w 2>/dev/null || true
        local leftovers
        mapfile -t leftovers < <(prefix_wine_processes "$WINEPREFIX")
        stop_processes "${leftovers[@]}"
    fi
    stop_processes "${started_pids[@]}"
    started_pids=()
    [ -z "$ours" ] || remove_server_folder "$WINEPREFIX"
    if [ -n "$xorg_pid" ]; then
        stop_processes "$xorg_pid"
        xorg_pid=""
    fi
    [ -z "$work_dir" ] || rm -rf "$work_dir"
}

# Removes the folder that the Wine server of the prefix PREFIX kept in /tmp,
# named after the prefix's device and inode, and the folder that holds it
# when that is left empty.
remove_server_folder() {
    local device inode server folder
    read -r device inode < <(stat -c '%D %i' "$1" 2>/dev/null) || return 0
    server=server-$device-$(printf %x "$inode")
    for folder in /tmp/.wine-"$(id -u)" /tmp/wine-*; do
        [ -d "$folder/$server" ] || continue
        rm -rf "${folder:?}/$server"
        rmdir "$folder" 2>/dev/null || true
    done
}

# A desktop session in a fresh root, run by the root user: begin_user_session
# USER makes the user (once) and a runtime folder of its own in work_dir;
# as_user runs a command as that user with the session's environment, and
# start_as_user LOG COMMAND... starts one in a process group of its own, its
# output in LOG, and sets started_pid, which is also the group's id (ended
# by end_session). start_session_bus starts the user's session bus, with
# its socket in the runtime folder, never the machine's.
session_user="" user_env=() started_pid=""
begin_user_session() {
    : "${work_dir:?begin_session first}"
    session_user=$1
    id "$session_user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$session_user"
    chmod 0755 "$work_dir"
    local home runtime=$work_dir/runtime
    home=$(getent passwd "$session_user" | cut -d: -f6)
    install -d -m 0700 -o "$session_user" "$runtime"
    user_env=(env -i HOME="$home" USER="$session_user" LOGNAME="$session_user" SHELL=/bin/bash PATH=/usr/bin:/bin
              LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")
}
as_user() { setpriv --reuid="$session_user" --regid="$session_user" --init-groups "${user_env[@]}" "$@"; }
start_as_user() {
    local log=$1
    shift
    setsid setpriv --reuid="$session_user" --regid="$session_user" --init-groups "${user_env[@]}" "$@" >"$log" 2>&1 &
    started_pid=$!
    started_pids+=("-$started_pid")
}
session_bus_answers() { as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1; }
start_session_bus() {
    start_as_user "$work_dir/session-bus.log" dbus-daemon --session --nofork --address="unix:path=$work_dir/runtime/bus"
    retry 100 0.1 session_bus_answers && return 0
    echo "the session bus did not start: $(cat "$work_dir/session-bus.log")" >&2
    return 1
}
