# The crossings that both end-to-end runs check, murvatel.exe under Wine
# and murvatel on X11, with their runner. Source it after e2e/lib.sh; the
# run defines what differs between the two:
#   start_murvatel OPTION... starts the program, setting program_pid
#   end_murvatel             ends it the normal way, setting program_exit
#   show_layout MONITOR...   lays the monitors out and waits until the
#                            program's desktop sees them; $reply says why not
#   before_placing           readies the desktop for the next placement
# and calls run_crossings, which counts with pass and fail, or
# run_must_miss_crossings for a program that must land near each target
# but never on it.

# Monitor layouts, "WxH+X+Y" each, the primary first.
declare -A layouts=(
    [single]="1024x768+0+0"
    [side]="1024x768+0+0 1024x768+1024+0"
    [diagonal]="1024x768+0+0 1024x768+1024+768"
    [shorter]="1024x768+0+0 1024x766+1024+0"
)

# Runs COMMAND with the monitors of the named layout as its last arguments.
with_layout() {
    local name=$1 monitors
    shift
    read -ra monitors <<<"${layouts[$name]}"
    "$@" "${monitors[@]}"
}

# The options of a table row as words.
option_words=()
split_options() { read -ra option_words <<<"$1"; }

# Crossings. The pointer is put at a point, or put there and then moved
# relatively, and must then be stuck at the given pixel (checked while the
# program is paused); at the end it must rest where Murvatel carried it, or
# where it was put when it must be left alone. A change of options restarts
# the program; a change of layout happens while it runs.
crossings=(
# case | options | layout | pointer | ends at
"road of one event: moved right along the last row, stuck on the corner pixel, carried two pixels beyond it |  | diagonal | 900,767 then +300,0 stuck at 1023,767 | 1025,769"
"shorter neighbour: the bottom-right corner goes beside it, to probe 2's point |  | shorter | 1023,767 | 1025,765"
"edge with a monitor beyond is crossed |  | side | 1023,400 | 1025,400"
"edge with nothing beyond is left alone |  | side | 500,767 | 500,767"
"interior point is left alone |  | side | 500,400 | 500,400"
"right edge of a single monitor is left alone |  | single | 1023,400 | 1023,400"
"layout changed at run time: a monitor added beside it is crossed to at once |  | side | 1023,400 | 1025,400"
"corners: an edge away from the corners is not crossed | corners | side | 1023,400 | 1023,400"
"corners: a corner is crossed | corners | diagonal | 1023,767 | 1025,769"
"lag 4000: the first jump is made | lag 4000 | diagonal | 1023,767 | 1025,769"
"lag 4000: a second jump soon after is held back, and made once the lag has run out | lag 4000 | diagonal | 1023,767 | 1025,769 once the lag has run out"
)

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

# Waits for the pointer to reach a point; a point equal to where it was put
# means "left alone", which is checked after 8 ticks.
seen="" put_at=""
jump_seen_at=0
wait_for_pointer() {
    local want=$1 put=$2
    if [ "$want" = "$put" ]; then
        sleep 0.4
        seen=$(pointer)
        [ "$seen" = "$want" ]
        return
    fi
    retry 50 0.02 pointer_at "$want" && jump_seen_at=$(now_ms)
}

pointer_at() { seen=$(pointer) && [ "$seen" = "$1" ]; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Puts the pointer as a case's "pointer" column says; returns 1 with $seen
# when it did not stop where the case says it must.
put_pointer() {
    local how=$1
    before_placing
    if [[ $how =~ ^([0-9]+),([0-9]+)\ then\ \+?(-?[0-9]+),\+?(-?[0-9]+)\ stuck\ at\ ([0-9]+,[0-9]+)$ ]]; then
        put_at=${BASH_REMATCH[5]}
        slide_pointer "${BASH_REMATCH[@]:1:4}"
        seen=$stuck
        [ "$seen" = "$put_at" ]
    else
        xdotool mousemove "${how%,*}" "${how#*,}"
        put_at=$how
    fi
}

# A crossing that must miss passes only when the program moved the pointer
# from where it was put, to within two pixels of the target each way, but
# not onto it: a program that does nothing, or jumps somewhere else, fails.
missed_narrowly() {  # PUT TARGET SEEN
    local put=$1 target=$2 seen=$3
    local dx=$((${seen%,*} - ${target%,*})) dy=$((${seen#*,} - ${target#*,}))
    if [ "$seen" = "$put" ]; then
        why="the pointer was not moved from $put"
    elif [ "$seen" = "$target" ]; then
        why="the pointer ended at $target all the same"
    elif ((dx < -2 || dx > 2 || dy < -2 || dy > 2)); then
        why="the pointer ended at $seen, more than two pixels from $target"
    else
        return 0
    fi
    return 1
}

pointer_moved_from() { seen=$(pointer) && [ "$seen" != "$1" ]; }

current_layout=""
program_options=none # options of the running program, "none" when none runs
must_miss=""         # "yes": a case passes only when the pointer lands near where it names, not on it
run_crossing() {
    local name options layout how ends_at
    IFS='|' read -r name options layout how ends_at <<<"$1"
    name=$(trim "$name") options=$(trim "$options") layout=$(trim "$layout") how=$(trim "$how") ends_at=$(trim "$ends_at")
    [ -z "$must_miss" ] || name="DPI-unaware control, must miss: $name"

    if [ "$options" != "$program_options" ]; then
        [ "$program_options" != none ] && end_crossings_program
        split_options "$options"
        start_murvatel "${option_words[@]}" || { fail "$name" "murvatel $options did not start"; return; }
        program_options=$options
    fi
    if [ "$layout" != "$current_layout" ]; then
        with_layout "$layout" show_layout || { fail "$name" "$reply"; return; }
        current_layout=$layout
    fi

    local after_lag="" lag
    if [[ $ends_at =~ ^(.*)\ once\ the\ lag\ has\ run\ out$ ]]; then
        ends_at=${BASH_REMATCH[1]} after_lag=yes
        lag=${options##*lag }
    fi
    if ! put_pointer "$how"; then
        fail "$name" "expected the pointer stuck at $put_at, saw it at $seen"
        return
    fi
    if [ -n "$must_miss" ]; then
        # Where it lands: the first move, and any second one soon after.
        retry 50 0.02 pointer_moved_from "$put_at" && sleep 0.2 && seen=$(pointer)
        if missed_narrowly "$put_at" "$ends_at" "$seen"; then pass "$name (it ended at $seen)"; else fail "$name" "$why"; fi
        return
    fi
    if [ -n "$after_lag" ]; then
        # Held back: still in place halfway through the lag since the last
        # jump. The real jump was before we saw it, and on a loaded machine
        # seeing it and placing the pointer again each take up to a second
        # or more, hence the long lag and the margin of half of it on each
        # side; with no lag the jump comes within a tick.
        local hold_until=$((jump_seen_at + lag / 2))
        if [ "$(now_ms)" -ge "$hold_until" ]; then
            fail "$name" "the pointer was put only after half of the lag had run out"
            return
        fi
        sleep "$(awk -v ms=$((hold_until - $(now_ms))) 'BEGIN { print ms / 1000 }')"
        seen=$(pointer)
        if [ "$seen" != "$put_at" ]; then
            fail "$name" "expected the jump held back, at $put_at, within the lag; saw the pointer at $seen"
            return
        fi
    fi
    if wait_for_pointer "$ends_at" "$put_at"; then
        pass "$name"
    else
        fail "$name" "expected the pointer at $ends_at, saw it at $seen"
    fi
}

end_crossings_program() {
    local options=$program_options
    end_murvatel
    program_options=none
    [ "$program_exit" = 0 ] ||
        fail "murvatel $options ends normally after its crossings" "expected exit code 0, saw $program_exit"
}

run_crossings() {
    local row
    for row in "${crossings[@]}"; do run_crossing "$row"; done
    [ "$program_options" != none ] && end_crossings_program
}

# The crossings that carry the pointer, but for the held-back jumps of a
# lag, each of which must now miss.
run_must_miss_crossings() {
    must_miss=yes
    local row how ends_at
    for row in "${crossings[@]}"; do
        IFS='|' read -r _ _ _ how ends_at <<<"$row"
        how=$(trim "$how") ends_at=$(trim "$ends_at")
        [ "${how%% *}" != "$ends_at" ] && [[ $ends_at != *lag* ]] && run_crossing "$row"
    done
    [ "$program_options" = none ] || end_crossings_program
    must_miss=""
}
