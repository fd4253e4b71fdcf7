#!/usr/bin/env bash
# murvatel-sim --serve through pipes, as the GNOME Shell extension speaks to
# it: its protocol version comes first, before anything is sent; each answer
# arrives while the helper's input stays open (nothing held back until the
# end of input); refused lines are told on standard error and skipped, a
# refused tick line answered with its error, a line of a megabyte too;
# options take effect, the cool-down runs on the real clock, and the end of
# input ends it with exit code 0.
# Usage: serve_cases.sh SIM
set -u
sim=$1
source "$(dirname "$0")/../scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-serve.XXXXXX")
helper=""
trap '[ -z "$helper" ] || stop_processes "$helper"; rm -rf "$work"' EXIT

# The helper, its standard input and output on two FIFOs held open here.
mkfifo "$work/in" "$work/out"
"$sim" --serve <"$work/in" >"$work/out" 2>"$work/err" &
helper=$!
exec {to_helper}>"$work/in" {from_helper}<"$work/out"

send() { printf '%s\n' "$@" >&"$to_helper"; }
# The next answer, waited for at most 5 s with the input still open.
answer() {
    local reply
    IFS= read -r -t 5 reply <&"$from_helper" || reply="(no answer within 5 s)"
    echo "$reply"
}
# Sends the tick and expects ANSWER before anything else is written.
tick_answers() {
    local expected=$1 reply sent
    shift
    sent="tick $*"
    send "$sent"
    reply=$(answer)
    # A megabyte's line or answer is told by its start.
    [ "$reply" = "$expected" ] || why="${sent:0:80}: expected '${expected:0:200}', saw '${reply:0:200}'"
    [ "$reply" = "$expected" ]
}

version_first() {
    local reply
    reply=$(answer)
    [ "$reply" = "version 1" ] || why="first line: '$reply'"
    [ "$reply" = "version 1" ]
}
check "the protocol version comes first, before anything is sent" version_first

# Two monitors that touch only at a corner: pushed right along the first
# one's last row, the cursor sticks at (1919, 1079) and is carried two
# pixels beyond the corner.
send "monitor 0 0 1920 1080" "monitor 1920 1080 3840 2160"
check "a tick is answered at once" tick_answers none 1880 1079
check "the next tick too" tick_answers "move 1921 1081" 1919 1079
check "a tick where the last one left the cursor rests" tick_answers rest 1921 1081

# Side by side, a slow push right from (1910, 500) to (1919, 500) is carried
# one step ahead, to (1928, 500); with "corners" only the corner blocks act.
send "options murvatel corners" clear "monitor 0 0 1920 1080" "monitor 1920 0 3840 1080"
check "corners: a tick" tick_answers none 1910 500
check "corners: no carry along the edge" tick_answers none 1919 500
send "options murvatel"
check "without corners: a tick" tick_answers none 1910 500
check "without corners: carried one step ahead" tick_answers "move 1928 500" 1919 500

# Refused lines: told on standard error, answered only when they are ticks,
# the helper serves on.
send "clock 46372.5" "wait 100" "fail GetCursorPos" "jump 1 2"
check "a refused tick line is answered with its error" tick_answers "error not a whole number: 'x'" 1 x
ones=$(head -c 1048576 /dev/zero | tr '\0' 1)
quoted="tick 1 $(printf '1%.0s' {1..73})..."
check "a tick line of a megabyte is answered with an error that quotes 80 bytes" \
    tick_answers "error a line longer than 4096 bytes: '$quoted'" 1 "$ones"
send "options lag 99999999999"
check "after refused lines, the next tick is answered" tick_answers none 1910 500
errors_told() {
    local expected="error 15: 'clock' is refused when serving: the clock and the desktop are the system's
error 16: 'wait' is refused when serving: the clock and the desktop are the system's
error 17: 'fail' is refused when serving: the clock and the desktop are the system's
error 18: unknown word 'jump'
error 19: not a whole number: 'x'
error 20: a line longer than 4096 bytes: '$quoted'
error 21: the options cannot be read (Integer overflow), Murvatel would not start; the settings stay as they were"
    [ "$(cat "$work/err")" = "$expected" ] || why="standard error: '$(head -c 2000 "$work/err")'"
    [ "$(cat "$work/err")" = "$expected" ]
}
check "refused lines are told on standard error, numbered" errors_told

# The cool-down of "lag 1000" on the real clock: the first jump made,
# the second one soon after held; 1.2 s later the cursor, still in the
# corner, is carried.
send "options murvatel lag 1000" clear "monitor 0 0 1920 1080" "monitor 1920 1080 3840 2160"
check "lag: a tick" tick_answers none 1880 1079
check "lag: the first jump" tick_answers "move 1921 1081" 1919 1079
check "lag: back" tick_answers none 1880 1079
check "lag: the second jump held" tick_answers "hold 1921 1081" 1919 1079
sleep 1.2
check "lag: made once the cool-down is over" tick_answers "move 1921 1081" 1919 1079

# Nothing but the answers on standard output, and exit code 0 at the end of input.
exec {to_helper}>&-
ends_at_end_of_input() {
    local rest code
    rest=$(timeout 5 cat <&"$from_helper")
    wait "$helper"; code=$?
    helper=""
    [ -z "$rest" ] && [ "$code" -eq 0 ] || why="exit $code, then '$rest' on standard output"
    [ -z "$rest" ] && [ "$code" -eq 0 ]
}
check "the end of input ends it with exit code 0" ends_at_end_of_input

refused_with_argument() {
    local err code
    err=$("$sim" --serve extra 2>&1 </dev/null); code=$?
    [ "$code" -eq 2 ] && [ "$err" = "murvatel-sim: --serve takes no other argument" ] || why="exit $code, '$err'"
    [ "$code" -eq 2 ] && [ "$err" = "murvatel-sim: --serve takes no other argument" ]
}
check "--serve with another argument is refused" refused_with_argument

finish_checks
