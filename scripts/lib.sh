# Shared by the project's shell checks and release scripts. Source it.
#
# Every check prints one line, "PASS  NAME" or "FAIL  NAME: WHY", and a
# run closes with "N passed, N failed" (finish_checks), whose exit status
# is 0 only when none failed.

# One locale for all, whatever the user's: sorts, the numbers that awk
# prints (a decimal point, never a comma) and the messages of the tools
# that are checked do not change with it. UTF-8, as Wine passes a file name
# outside ASCII on to a program only in a UTF-8 locale.
export LC_ALL=C.UTF-8

passed=0 failed=0
pass() { passed=$((passed + 1)); echo "PASS  $1"; }
fail() { failed=$((failed + 1)); echo "FAIL  $1${2:+: $2}"; }

# Runs the check COMMAND... named NAME; a command that fails may set $why
# to say why.
why=""
check() {
    local name=$1
    shift
    why=""
    if "$@"; then pass "$name"; else fail "$name" "$why"; fi
}

# Runs the step COMMAND... named NAME, its output in the file $step_log,
# which the caller makes; a step that fails ends the run, as the next step
# needs it, with the end of that output.
step_log=""
step() {
    local name=$1
    shift
    if "$@" >"$step_log" 2>&1; then pass "$name"; return; fi
    fail "$name" "the end of its output:"$'\n'"$(tail -20 "$step_log")"
    finish_checks
    exit 1
}

finish_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# Runs COMMAND until it succeeds, at most TRIES times, DELAY seconds apart;
# fails when no try succeeded.
retry() {
    local tries=$1 delay=$2 try
    shift 2
    for ((try = 1; try <= tries; try++)); do
        "$@" && return 0
        if ((try < tries)); then sleep "$delay"; fi
    done
    return 1
}

# Each ID a process's, or, as -PGID, a whole process group's.
running() { kill -0 -- "$1" 2>/dev/null; }
none_running() {
    local id
    for id in "$@"; do ! running "$id" || return 1; done
}

# Ends processes we started: SIGTERM, then SIGCONT for one that a slide left
# stopped, and SIGKILL for any still running 5 s later; reaps them all (of
# a group, the first process, the one we started).
stop_processes() {
    [ $# -gt 0 ] || return 0
    kill -TERM -- "$@" 2>/dev/null || true
    kill -CONT -- "$@" 2>/dev/null || true
    retry 50 0.1 none_running "$@" || kill -KILL -- "$@" 2>/dev/null || true
    local id
    for id in "$@"; do wait "${id#-}" 2>/dev/null || true; done
}

# The project's version, MAJOR.MINOR.PATCH, from its one home, the
# project() line of CMakeLists.txt, which also gives the programs theirs.
project_version() {
    local cmake_lists version
    cmake_lists=$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt
    version=$(sed -n 's/^project(Murvatel VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$cmake_lists")
    [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
        { echo "no version MAJOR.MINOR.PATCH in the project() line of $cmake_lists" >&2; return 1; }
    echo "$version"
}
