#!/usr/bin/env bash
# Bank care benchmark as the maintainer runs it: `vorn-cli lint` and `vorn-cli merge` on a
# generated bank with planted duplicates, conflicts and stale initials, whole processes timed
# side by side with `vorn-cli load` of the same bank (medians), and the counts they report
# checked against what was planted. Then lint, stats and merge (the bank with itself) on the
# shapes a hostile or broken bank takes (one question with a different answer on every row,
# random bytes), once each, with processor time and the most memory the process held, beside the
# file's size.
# usage: bench/care_bench.sh BUILD_DIR [RECORDS] [RUNS]
set -euo pipefail

build=${1:?usage: care_bench.sh BUILD_DIR [RECORDS] [RUNS]}
records=${2:-1000000}
runs=${3:-5}
cli="$build/src/cli/vorn-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

planted=$("$build/bench/vorn-care-bench" --records "$records" --write "$work/vorn.dat")
echo "$planted"
field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$planted"; }
duplicates=$(field duplicates)
conflicts=$(field conflicts)
stale=$(field stale)

# One timed run: prints seconds; the command's output goes to $work/out.
# lint exits with 1 when it finds something, which time notes on a line of its own first.
measure() {
    /usr/bin/time -f '%e' -o "$work/time" "$@" >"$work/out" 2>/dev/null || true
    tail -n 1 "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cat "$work/vorn.dat" >/dev/null  # every run reads from the page cache
: >"$work/load.times"
: >"$work/lint.times"
: >"$work/merge.times"
for _ in $(seq "$runs"); do
    measure "$cli" load --bank "$work/vorn.dat" >>"$work/load.times"
    measure "$cli" lint --bank "$work/vorn.dat" >>"$work/lint.times"
    lint_summary=$(tail -n 1 "$work/out")
    measure "$cli" merge --output "$work/merged.dat" "$work/vorn.dat" "$work/vorn.dat" \
        >>"$work/merge.times"
    merge_summary=$(tail -n 1 "$work/out")
done

expected_lint="$work/vorn.dat: $records records, $((duplicates + conflicts + stale)) findings:"
expected_lint+=" duplicate $duplicates, conflict $conflicts, initials $stale"
expected_merge="merged 2 banks into $work/merged.dat: $((2 * records)) records read,"
expected_merge+=" $((records - duplicates)) written, $((records + duplicates)) duplicates left out,"
expected_merge+=" $conflicts conflicts kept, 0 with initials recomputed"
status=ok
[[ "$lint_summary" == "$expected_lint" ]] || status=FAILED
[[ "$merge_summary" == "$expected_merge" ]] || status=FAILED
echo "lint:  ${lint_summary#"$work/"}"
echo "merge: ${merge_summary/"$work/"/}"

load_s=$(median <"$work/load.times")
lint_s=$(median <"$work/lint.times")
merge_s=$(median <"$work/merge.times")
echo "vorn-cli load:                 ${load_s} s"
echo "vorn-cli lint:                 ${lint_s} s"
echo "vorn-cli merge (bank, itself): ${merge_s} s"
# The hostile shapes, once each: wall and processor seconds, and the peak resident memory.
for shape in one-question random; do
    "$build/bench/vorn-care-bench" --records "$records" --write "$work/$shape.dat" --shape "$shape" \
        >/dev/null
    bytes=$(stat -c %s "$work/$shape.dat")
    for command in lint stats merge; do
        if [[ $command == merge ]]; then
            arguments=(--output "$work/merged.dat" "$work/$shape.dat" "$work/$shape.dat")
        else
            arguments=(--bank "$work/$shape.dat")
        fi
        /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$cli" "$command" "${arguments[@]}" \
            >"$work/out" 2>/dev/null || true
        read -r wall user system kb < <(tail -n 1 "$work/time")
        summary=$(tail -n 1 "$work/out")
        case $command in
            lint) rows=$(sed -n 's/.*: \([0-9]*\) records, .*/\1/p' <<<"$summary") ;;
            stats) [[ $summary == "other findings:"* ]] || status=FAILED ;;
            # The second copy is left out whole, whatever the shape.
            merge) [[ $summary == *" $((2 * rows)) records read, "*" left out, "* ]] || status=FAILED ;;
        esac
        if [[ $shape == one-question && $command == lint ]]; then
            [[ $summary == *" conflict $((rows - 1))" ]] || status=FAILED
        fi
        awk -v s="$shape" -v c="$command" -v w="$wall" -v u="$user" -v y="$system" -v k="$kb" \
            -v b="$bytes" 'BEGIN {
            printf "vorn-cli %-5s %-12s %6.1f MB: %6.2f s, cpu %6.2f s, peak %7.1f MB (%.1f x the file)\n",
                c, s, b / 1e6, w, u + y, k / 1024, k * 1024 / b
        }'
    done
done

awk -v l="$load_s" -v i="$lint_s" -v m="$merge_s" -v s="$status" 'BEGIN {
    printf "summary: records='"$records"' lint_ratio=%.2f merge_ratio=%.2f checks=%s\n", i / l, m / l, s
}'
[[ $status == ok ]]
