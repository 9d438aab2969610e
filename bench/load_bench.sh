#!/usr/bin/env bash
# Load benchmark: `vorn-cli load` on a generated bank against `iconv` decoding the same file,
# whole processes timed alternately in one run, each to the microsecond. Prints medians of wall
# time and peak memory, and the median of the ratios of the pairs run one after the other.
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

# One timed run: prints "seconds kilobytes". /usr/bin/time's own clock counts in 10 ms steps,
# so the wall time comes from a nanosecond clock read around it.
measure() {
    local start end kb
    start=$(date +%s%N)
    kb=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v kb="$kb" 'BEGIN { printf "%.4f %s\n", ns / 1e9, kb }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/vorn.times"
: >"$work/iconv.times"
cat "$work/vorn.dat" >/dev/null  # both read from the page cache
for _ in $(seq "$runs"); do
    measure "$build/src/cli/vorn-cli" load --bank "$work/vorn.dat" >>"$work/vorn.times"
    measure iconv -f CP936 -t UTF-8 -o /dev/null "$work/vorn.dat" >>"$work/iconv.times"
done

pair_ratio=$(paste -d' ' "$work/vorn.times" "$work/iconv.times" |
    awk '{ printf "%.4f\n", $1 / $3 }' | median)
vorn_s=$(cut -d' ' -f1 "$work/vorn.times" | median)
vorn_kb=$(cut -d' ' -f2 "$work/vorn.times" | median)
iconv_s=$(cut -d' ' -f1 "$work/iconv.times" | median)
iconv_kb=$(cut -d' ' -f2 "$work/iconv.times" | median)

echo "bank: $records records, $bank_bytes bytes in code page 936, $utf8_bytes bytes as UTF-8"
echo "vorn-cli load: ${vorn_s} s, peak ${vorn_kb} KiB"
echo "iconv:         ${iconv_s} s, peak ${iconv_kb} KiB"
awk -v v="$vorn_s" -v i="$iconv_s" -v kb="$vorn_kb" -v u="$utf8_bytes" 'BEGIN {
    printf "summary: records='"$records"' time_ratio=%.2f memory_ratio=%.2f", v / i, kb * 1024 / u
}'
echo " pair_ratio=$pair_ratio"
