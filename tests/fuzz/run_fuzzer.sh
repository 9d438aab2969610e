#!/usr/bin/env bash
# Runs one fuzz target for a fixed time over a copy of its seed corpus, so the corpus in the
# repository never changes. A crash fails the run; the input that caused it is kept in the
# crash folder, to be added to the corpus once fixed (see README.md).
# Usage: run_fuzzer.sh FUZZER CORPUS SECONDS CRASH_FOLDER
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3 crashes=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$crashes"
cp -r "$corpus"/. "$work/corpus"/
name=$(basename "$fuzzer")
# -timeout turns an input that hangs into a failure.
if "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" "$work/corpus" >"$work/log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log"
else
    tail -n 100 "$work/log"
    exit 1
fi
