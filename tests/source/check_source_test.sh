#!/usr/bin/env bash
# scripts/check-source on scratch copies of the repository: the copy as it is passes, and each
# planted offence against the layer table makes it fail, naming the offence.
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fresh_copy() {
    rm -rf "$scratch/repo"
    mkdir "$scratch/repo"
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && xargs -0 cp --parents -t "$scratch/repo" 2>/dev/null || true)
    git -C "$scratch/repo" init -q
    git -C "$scratch/repo" add -A
}

# plant FILE LINE: adds an include to FILE (formatted, so that only the layering can fail).
plant() {
    printf '%s\n' "$2" >>"$scratch/repo/$1"
    clang-format -i "$scratch/repo/$1"
    git -C "$scratch/repo" add -A
}

failures=0
expect() {
    local want=$1 case=$2 expected=$3 output status=0
    output=$("$scratch/repo/scripts/check-source" 2>&1) || status=$?
    if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -eq 0 ]] ||
        ! grep -qF -- "$expected" <<<"$output"; then
        printf 'FAILED: %s: wanted %s with "%s", got exit %d:\n%s\n' \
            "$case" "$want" "$expected" "$status" "$output"
        failures=$((failures + 1))
    else
        printf 'ok: %s\n' "$case"
    fi
}

fresh_copy
expect pass 'the repository as it is' 'no cycle'

fresh_copy
plant src/bank/field_value.h '#include <QString>'
expect fail 'a core file including Qt' 'src/bank/field_value.h:'

fresh_copy
plant src/ui/dialogs/form3.h '#include "ui/main/form1.h"'
expect fail 'a dialog including the main window' 'ui/dialogs includes "ui/main/form1.h"'

fresh_copy
plant src/search/index/text_fold.cpp '#include <unicode/uchar.h>'
expect fail 'a search file including ICU' 'search/index includes <unicode/uchar.h>'

fresh_copy
plant src/bank/field_value.h '#include "care/bank_lint.h"'
expect fail 'two rows including each other' 'in a cycle'

fresh_copy
plant src/monitor/keyboard_monitor.cpp '#include <mystery/library.h>'
expect fail 'a header of no known group' 'a header of no known group'

fresh_copy
mkdir "$scratch/repo/src/annex"
printf '#pragma once\n' >"$scratch/repo/src/annex/annex.h"
git -C "$scratch/repo" add -A
expect fail 'a folder in no row' 'src/annex/annex.h: its folder has no row'

fresh_copy
printf '#pragma once\n' >"$scratch/repo/src/search/index/unlisted.h"
git -C "$scratch/repo" add -A
expect fail 'a file in no source list' 'src/search/index/unlisted.h: in no CMake source list'

fresh_copy
git -C "$scratch/repo" rm -rq --cached src
expect fail 'no source file at all' 'no source file found'

echo "check_source_test: $failures failed"
[[ $failures -eq 0 ]]
