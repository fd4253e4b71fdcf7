# shellcheck shell=bash
# What the idle benchmarks read off a running process. Source it.

# CPU time of all threads of a process so far, in ns (the scheduler's own count).
cpu_ns() { awk '{ sum += $1 } END { printf "%.0f\n", sum }' /proc/"$1"/task/*/schedstat; }

# CPU time of a process so far, in ms, from /proc/PID/stat (user and system,
# in clock ticks): unlike the sum over the threads that cpu_ns takes, it
# keeps the time of threads that have ended, which a shell's workers do.
process_cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }

# The median of numbers, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The total number of calls in a summary of strace -c. Its columns: % time,
# seconds, usecs/call, calls, [errors], syscall.
count_syscalls() { awk '$NF == "total" { print $4 }' "$1"; }

# Each call of a summary of strace -c, "name count, name count, ...", the
# counts divided by $2 (1 unless given).
syscall_names() {
    awk -v n="${2:-1}" 'NR > 2 && $NF != "total" && $1 !~ /^-/ {
        printf "%s%s %s", sep, $NF, n == 1 ? $4 : sprintf("%.2f", $4 / n); sep = ", " }' "$1"
}

# One row "| NAME | calls per tick (over 100 ticks: each call's count) |":
# the system calls of all of PID's threads over 5 s, that is 100 ticks. The
# same calls mean the same work, which no load on the machine changes.
syscall_row() {
    local name=$1 pid=$2 trace calls detail
    trace=$(mktemp)
    timeout -s INT 5 strace -f -c -p "$pid" -o "$trace" 2>/dev/null || true
    calls=$(count_syscalls "$trace")
    detail=$(syscall_names "$trace")
    rm -f "$trace"
    echo "| $name | $(awk -v c="$calls" 'BEGIN { print c / 100 }') (over 100 ticks: $detail) |"
}
