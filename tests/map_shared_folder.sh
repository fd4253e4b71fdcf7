#!/usr/bin/env bash
# murvatel-sim --map in a folder that anyone may write to, as /tmp is, where
# another user has put a symbolic link or a FIFO at the map's name: the link
# is not followed, the FIFO gets nothing and the viewer is not handed what
# is there; a name without a folder, with --open, goes into a new folder of
# the user's alone instead, whatever is at that name. The other user is a
# numeric uid that no account has, taken with setpriv, so only root runs
# these checks: otherwise (also under fakeroot, or where that uid cannot be
# taken, or where a folder above the test's is closed to others) it says
# why and exits with 77 (a skip).
# Usage: map_shared_folder.sh SOURCE_DIR SIM
set -uo pipefail
source_dir=$1 sim=$2
source "$source_dir/scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/murvatel-shared.XXXXXX")
reader=""
trap '[ -z "$reader" ] || kill "$reader" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"  # the other user reaches the shared folder inside

other=50000  # a uid and gid of no account and no group
while getent passwd "$other" >/dev/null || getent group "$other" >/dev/null; do other=$((other + 1)); done
as_other() { setpriv --reuid="$other" --regid="$other" --clear-groups "$@"; }
# The shared folder is the other user's, so that a kernel that lets a link
# in such a folder be followed only by the link's owner or the folder's
# (fs.protected_symlinks) still shows murvatel-sim where the link leads.
shared=$work/shared
mkdir -m 1777 "$shared"
if [ "$(id -u)" -ne 0 ] || ! chown "$other:$other" "$shared" 2>/dev/null || ! as_other true 2>/dev/null; then
    echo "SKIP  another user's link and FIFO are made as a second uid, which takes root (and setpriv)"
    exit 77
fi
# Below a folder closed to others (a build whose files are its owner's
# alone) the second uid cannot reach the shared folder at all.
if ! as_other test -w "$shared" 2>/dev/null; then
    echo "SKIP  another user cannot reach $shared: a folder above it is closed to others"
    exit 77
fi

example=$source_dir/examples/offset_monitors
# What the other user's link leads to: the user's own older map, which
# murvatel-sim would replace if it followed the link.
mkdir "$work/mine"
{ cat "$example.svg"; echo '<!-- an older map -->'; } >"$work/mine/map.svg"
mine=$(sha256sum <"$work/mine/map.svg")
as_other ln -s "$work/mine/map.svg" "$shared/map.svg"
as_other mkfifo "$shared/fifo.svg"

mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
# Runs the tool with a stand-in viewer that records what it is handed, in
# $work/opened; the tool's output in $out and $err, its exit code in $code.
run() {
    rm -f "$work/opened"
    PATH=$work/bin:$PATH timeout 60 "$sim" "$@" >"$work/out" 2>"$work/err"
    code=$?
    out=$(<"$work/out") err=$(<"$work/err")
}
untouched() {  # the other user's link still leads to the user's map, which is as it was
    [ "$(readlink "$shared/map.svg")" = "$work/mine/map.svg" ] && [ "$(sha256sum <"$work/mine/map.svg")" = "$mine" ] &&
        ! compgen -G "$shared/*.tmp-*" >/dev/null && ! compgen -G "$work/mine/*.tmp-*" >/dev/null
}
# The other user reads the FIFO while the tool runs; what they got is in
# $work/from-fifo. The FIFO's writer end is opened once more afterwards, so
# that a reader that got nothing ends.
read_fifo() {
    as_other timeout 60 cat "$shared/fifo.svg" >"$work/from-fifo" &
    reader=$!
    "$@"
    as_other timeout 5 sh -c ': >"$1"' - "$shared/fifo.svg"
    wait "$reader"
    reader=""
}
not_followed="is a symbolic link in a folder that others may write to, which is not followed"

run --map "$shared/map.svg" --open "$example.script"
check "a map onto another user's link in a shared folder: exit 1, one line, the link's target untouched, nothing opened" \
    eval 'test "$code" -eq 1 -a -z "$out" -a ! -e "$work/opened" && untouched &&
        test "$err" = "murvatel-sim: cannot write $shared/map.svg: $shared/map.svg $not_followed"'

ln -s "$shared/map.svg" "$work/my-link.svg"
run --map "$work/my-link.svg" "$example.script"
check "a link of the user's own that leads on through another user's link is not followed there" \
    eval 'test "$code" -eq 1 && untouched && test "$(readlink "$work/my-link.svg")" = "$shared/map.svg" &&
        test "$err" = "murvatel-sim: cannot write $work/my-link.svg: $shared/map.svg $not_followed"'

read_fifo run --map "$shared/fifo.svg" --open "$example.script"
check "a map onto another user's FIFO in a shared folder: exit 1, one line, the FIFO gets nothing, nothing opened" \
    test "$code" -eq 1 -a -z "$out" -a ! -s "$work/from-fifo" -a ! -e "$work/opened" -a -p "$shared/fifo.svg" \
    -a "$err" = "murvatel-sim: cannot write $shared/fifo.svg: $shared/fifo.svg is a FIFO in a folder that others may write to, which is not written into"

# The README's command, with the shared folder as the temporary folder: the
# names that the other user has taken there are passed by.
in_own_folder() {  # NAME: the map went into a new folder of the user's alone in the shared folder, and was opened there
    local map
    map=$(cat "$work/opened" 2>/dev/null)
    [[ $map == "$shared"/murvatel-map-??????/$1 ]] && [ "$code" -eq 0 ] && cmp -s "$map" "$example.svg" &&
        [ "$(stat -c '%a %u' "${map%/*}")" = "700 0" ] && untouched
}
TMPDIR=$shared XDG_RUNTIME_DIR= run --map map.svg --open "$example.script"
check "--map NAME --open with another user's link at NAME in \$TMPDIR: the map in a new folder of its own, the link's target untouched" \
    in_own_folder map.svg
read_fifo eval 'TMPDIR=$shared XDG_RUNTIME_DIR= run --map fifo.svg --open "$example.script"'
check "--map NAME --open with another user's FIFO at NAME in \$TMPDIR: the map in a new folder of its own, the FIFO gets nothing" \
    eval 'in_own_folder fifo.svg && test ! -s "$work/from-fifo"'

# XDG_RUNTIME_DIR is used only when it is the user's: another user's
# private folder is no place for the user's map.
mkdir -m 700 "$work/their-runtime"
chown "$other:$other" "$work/their-runtime"
TMPDIR=$shared XDG_RUNTIME_DIR=$work/their-runtime run --map map.svg --open "$example.script"
check "XDG_RUNTIME_DIR of another user's is passed by for \$TMPDIR" \
    eval 'in_own_folder map.svg && test -z "$(ls -A "$work/their-runtime")"'

finish_checks
