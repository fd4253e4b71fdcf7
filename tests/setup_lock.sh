#!/usr/bin/env bash
# scripts/setup while another package manager holds dpkg's lock: a stand-in
# apt-get on the PATH fails as apt does ("Could not get lock") unless it is
# told to wait for the lock (-o DPkg::Lock::Timeout=N), and a stand-in
# dpkg-query reports every package missing. Setup must pass the timeout to
# both apt-get update and install, and say once that it waits.
# Usage: tests/setup_lock.sh   (changes nothing on this machine)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
for arg; do
    [[ $arg == DPkg::Lock::Timeout=[1-9]* ]] && exit 0
done
echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (unattended-upgr)" >&2
exit 100
STAND_IN
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

CALLS=$work/calls PATH=$work/bin:$PATH "$root/scripts/setup" native >"$work/out" 2>&1
code=$?

ends_well() { [ "$code" -eq 0 ] || { why="exit code $code: $(tail -3 "$work/out")"; return 1; }; }
waits_in() {  # COMMAND: the apt-get call for COMMAND passes the lock timeout
    grep -E -- "-o DPkg::Lock::Timeout=[1-9][0-9]* .*\b$1\b" "$work/calls" >/dev/null ||
        { why="apt-get was called as: $(paste -sd '|' "$work/calls" 2>/dev/null)"; return 1; }
}
says_once() {
    local said
    said=$(grep -c "waits up to [0-9]* s" "$work/out")
    [ "$said" -eq 1 ] || { why="said $said times in: $(paste -sd '|' "$work/out")"; return 1; }
}
check "setup ends with exit code 0 while the lock is held" ends_well
check "apt-get update waits for the lock" waits_in update
check "apt-get install waits for the lock" waits_in install
check "setup says once that apt may wait" says_once
finish_checks
