#!/usr/bin/env bash
# Load benchmark: `vorn-cli load` on a generated bank against `iconv` decoding the same file,
# whole processes run alternately: the load on two threads (as the programs load), the load told
# to keep to one thread, and iconv. Each run gives wall time, processor time (user + system, all
# threads) and peak memory; the script prints the medians of each and, for both loads, the
# medians of the ratios to the iconv run beside them. Names the processor.
# usage: bench/load_bench.sh BUILD_DIR [RECORDS] [RUNS]
set -euo pipefail

build=${1:?usage: load_bench.sh BUILD_DIR [RECORDS] [RUNS]}
records=${2:-1000000}
runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/vorn-genbank" "$records" "$work/vorn.dat"
bank_bytes=$(stat -c %s "$work/vorn.dat")
utf8_bytes=$(iconv -f CP936 -t UTF-8 "$work/vorn.dat" | wc -c)

# One run: prints "wall user system kilobytes", the times in seconds, from the kernel's account
# of the child (microseconds) and a nanosecond clock around it. Fails when the command does.
measure() {
    python3 -c '
import os, sys, time
start = time.perf_counter_ns()
pid = os.posix_spawnp(sys.argv[1], sys.argv[1:], os.environ,
                      file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
_, status, usage = os.wait4(pid, 0)
wall = (time.perf_counter_ns() - start) / 1e9
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit(sys.argv[1] + " failed")
print(f"{wall:.4f} {usage.ru_utime:.4f} {usage.ru_stime:.4f} {usage.ru_maxrss}")
' "$@"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
cpu_median() { awk '{ printf "%.4f\n", $2 + $3 }' "$1" | median; }
# Medians over the pairs (a load and the iconv run after it): wall ratio and processor ratio.
pair_ratios() {
    paste -d' ' "$1" "$work/iconv.times" >"$work/pairs"
    awk '{ printf "%.4f\n", $1 / $5 }' "$work/pairs" | median
    awk '{ printf "%.4f\n", ($2 + $3) / ($6 + $7) }' "$work/pairs" | median
}

: >"$work/two.times"
: >"$work/one.times"
: >"$work/iconv.times"
cat "$work/vorn.dat" >/dev/null  # all read from the page cache
for _ in $(seq "$runs"); do
    measure "$build/src/cli/vorn-cli" load --bank "$work/vorn.dat" >>"$work/two.times"
    measure "$build/src/cli/vorn-cli" load --one-thread --bank "$work/vorn.dat" >>"$work/one.times"
    measure iconv -f CP936 -t UTF-8 -o /dev/null "$work/vorn.dat" >>"$work/iconv.times"
done

cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
echo "processor: ${cpu:-unknown}, $(nproc) cores available"
echo "bank: $records records, $bank_bytes bytes in code page 936, $utf8_bytes bytes as UTF-8"
echo "medians of $runs runs each:"
for name in two one iconv; do
    file="$work/$name.times"
    printf '%-28s wall %s s  processor %s s (user %s, system %s)  peak %s KiB\n' \
        "$(case $name in two) echo 'vorn-cli load:' ;; one) echo 'vorn-cli load --one-thread:' ;;
            iconv) echo 'iconv:' ;; esac)" \
        "$(column "$file" 1)" "$(cpu_median "$file")" "$(column "$file" 2)" "$(column "$file" 3)" \
        "$(column "$file" 4)"
done
read -r two_wall two_cpu < <(pair_ratios "$work/two.times" | paste -sd' ')
read -r one_wall one_cpu < <(pair_ratios "$work/one.times" | paste -sd' ')
memory_ratio=$(awk -v kb="$(column "$work/two.times" 4)" -v u="$utf8_bytes" \
    'BEGIN { printf "%.2f", kb * 1024 / u }')
echo "goals: wall <= 0.70x iconv, processor time <= 1.00x iconv, peak memory <= 2.00x the UTF-8 size"
echo "summary: records=$records wall_ratio=$two_wall cpu_ratio=$two_cpu" \
    "one_thread_wall_ratio=$one_wall one_thread_cpu_ratio=$one_cpu memory_ratio=$memory_ratio"
