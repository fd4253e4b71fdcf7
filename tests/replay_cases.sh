#!/usr/bin/env bash
# Runs murvatel-sim over every script in a folder: NAME.out holds the expected
# standard output of a script that runs, NAME.err the expected message of one
# that is refused (exit code 2, nothing on standard output), naming the
# script as NAME.script. A first line "# flags: ..." gives the script's
# command-line flags.
# Usage: replay_cases.sh SIM... DIR   (SIM: the tool, after an emulator if any, by its full name)
set -u
sim=("${@:1:$#-1}") dir=${!#}
source "$(dirname "$0")/../scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

for script in "$dir"/*.script; do
    name=$(basename "$script" .script)
    flags=$(sed -n '1s/^# flags: //p' "$script")
    out=$(cd "$dir" && "${sim[@]}" $flags "$name.script" 2>"$work/err"); code=$?
    err=$(cat "$work/err")
    if [ -f "$dir/$name.out" ]; then
        if [ $code -ne 0 ] || [ "$out" != "$(cat "$dir/$name.out")" ]; then
            fail "$name" "exit $code, output differs:"; diff <(echo "$out") "$dir/$name.out"
            continue
        fi
    elif [ $code -ne 2 ] || [ -n "$out" ] || [ "$err" != "$(cat "$dir/$name.err")" ]; then
        fail "$name" "expected exit 2 and '$(cat "$dir/$name.err")', saw exit $code and '$err'${out:+ with output}"
        continue
    fi
    pass "$name"
done

# The script read from standard input; an empty file read as empty input
# is (the settings line alone); a file or folder that cannot be read.
[ "$("${sim[@]}" < "$dir/diagonal_corner.script")" = "$(cat "$dir/diagonal_corner.out")" ] && pass stdin \
    || fail stdin "standard input not replayed like the file"
: >"$work/empty.script"
out=$("${sim[@]}" "$work/empty.script" 2>&1); code=$?
[ $code -eq 0 ] && [ "$out" = "$("${sim[@]}" </dev/null)" ] && [ "$out" = "settings CornersOnly=false JumpLag=0 (0 ms)" ] \
    && pass empty_file || fail empty_file "expected the settings line alone, saw exit $code and '$out'"
err=$("${sim[@]}" <"$dir/bad_word.script" 2>&1 >/dev/null); code=$?
[ $code -eq 2 ] && [ "$err" = "$(sed 's/bad_word.script/standard input/' "$dir/bad_word.err")" ] && pass stdin_refused \
    || fail stdin_refused "expected exit 2 and the message naming standard input, saw exit $code and '$err'"
for unreadable in "$dir/no-such-file" "$dir"; do
    err=$("${sim[@]}" "$unreadable" 2>&1 >/dev/null); code=$?
    [ $code -eq 2 ] && [ "$err" = "murvatel-sim: cannot read $unreadable" ] && pass "unreadable $unreadable" \
        || fail "unreadable $unreadable" "expected exit 2 and a message, saw exit $code and '$err'"
done

finish_checks
