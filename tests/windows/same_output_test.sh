#!/usr/bin/env bash
# vorn-cli built for Windows, run under Wine, against vorn-cli built for Linux: on the demo bank,
# a generated bank and banks of hostile shapes, every command prints the same bytes and exits
# with the same status, and import and merge write the same bank bytes.
# usage: same_output_test.sh LINUX_CLI WINDOWS_CLI GENBANK DEMO_DIR
# Wine's environment (WINEPREFIX, a UTF-8 locale) comes from the caller.
set -euo pipefail

linux_cli=$(realpath "${1:?usage: same_output_test.sh LINUX_CLI WINDOWS_CLI GENBANK DEMO_DIR}")
windows_cli=$(realpath "${2:?}")
genbank=$(realpath "${3:?}")
demo=$(realpath "${4:?}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs must run at all, or every comparison below would agree on nothing.
"$linux_cli" --version >/dev/null
wine "$windows_cli" --version >/dev/null

# Banks: the demo bank (once under a Chinese name), a generated one, and the hostile shapes of the bad-input tests: bytes
# that are no code page 936, lead bytes before a quote or a line end, a cut last record, a
# missing last line end, NUL bytes, bare LF and CR line ends, quotes inside fields.
mkdir -p "$work/banks"
cp "$demo/vorn.dat" "$work/banks/demo.dat"
cp "$demo/vorn.dat" "$work/banks/题库 中国.dat"
"$genbank" 3000 "$work/banks/generated.dat" >/dev/null
printf '"\x81 \x81\x7F","\x80","\x81"\r\n"\xD6\xD0\xB9\xFA","\xB1\xB1\xBE\xA9","zg"\r\n' \
    >"$work/banks/bad-bytes.dat"
printf '"\xD6\xD0\xB9\xFA","\xB1\xB1\xBE\xA9","zg"\r\n"\xD6\xD0' >"$work/banks/cut.dat"
printf '"a","b","a"\r\n"A","c","a"\r\n"a","b","a"' >"$work/banks/no-line-end.dat"
printf '"x\0y","\0","x"\r\n"\xD6\r\n","q","z"\n"\xFF\xFE","\xA2\xA0","?"\r"","",""\r\n' \
    >"$work/banks/odd-ends.dat"
printf '"say ""hi""","""","s"\r\n"\xD6\xD0"\xB9\xFA","x","z"\r\n,,\r\n"""\r\n' \
    >"$work/banks/quotes.dat"
: >"$work/banks/empty.dat"

# An import list in code page 936 with a bad byte, and one in UTF-8 with characters the code
# page lacks.
printf '\xD6\xD0\xB9\xFA\xB5\xC4\xCA\xD7\xB6\xBC,\xB1\xB1\xBE\xA9\r\n\x81 ,x\r\n' \
    >"$work/list-936.txt"
printf 'emoji \xF0\x9F\x98\x80 question,answer\nThai \xE0\xB8\x81,\xE4\xB8\xAD\n' \
    >"$work/list-utf8.txt"

failures=0

# Runs one command in a fresh copy of the banks for each system, from inside that copy (paths
# relative, so that messages name the same files); compares output, status and every file.
compare() {
    local name=$1 input=$2
    shift 2
    local side
    for side in linux windows; do
        rm -rf "$work/$side"
        cp -r "$work/banks" "$work/$side"
        cp "$work/list-936.txt" "$work/list-utf8.txt" "$work/$side/"
        local cli=("$linux_cli")
        [[ $side == windows ]] && cli=(wine "$windows_cli")
        local status=0
        (cd "$work/$side" && "${cli[@]}" "$@" <"$input" >"$work/$side.out" 2>"$work/$side.err") ||
            status=$?
        echo "$status" >"$work/$side.status"
        rm -f "$work/$side"/*.lock
    done
    if ! cmp -s "$work/linux.out" "$work/windows.out" ||
        ! cmp -s "$work/linux.status" "$work/windows.status" ||
        ! diff -r "$work/linux" "$work/windows" >/dev/null; then
        echo "DIFFERS: $name: vorn-cli $*" >&2
        diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -20 >&2 || true
        diff -r "$work/linux" "$work/windows" >&2 || true
        echo "status: $(cat "$work/linux.status") on Linux, $(cat "$work/windows.status") on Windows" >&2
        echo "errors on Linux: $(head -c 2000 "$work/linux.err")" >&2
        echo "errors on Windows: $(head -c 2000 "$work/windows.err")" >&2
        failures=$((failures + 1))
    fi
}

queries=(中国 zg "北 京" 的 A a "?" "\\" '"' 😀 ｚｇ 首都)
for bank in demo generated bad-bytes cut no-line-end odd-ends quotes empty missing "题库 中国"; do
    file=$bank.dat
    compare "$bank load" /dev/null load --bank "$file"
    compare "$bank dump" /dev/null dump --bank "$file" --json
    compare "$bank dump tsv" /dev/null dump --bank "$file"
    compare "$bank lint" /dev/null lint --bank "$file" --json
    compare "$bank stats" /dev/null stats --bank "$file" --json
    for readings in all stored; do
        compare "$bank search" /dev/null search --bank "$file" --json --readings "$readings" \
            "${queries[@]}"
        compare "$bank search initials" /dev/null search --bank "$file" --json --initials \
            --readings "$readings" "${queries[@]}"
    done
    compare "$bank import 936" /dev/null import list-936.txt --bank "$file"
    compare "$bank import utf8" /dev/null import list-utf8.txt --bank "$file" --utf8
    compare "$bank merge" /dev/null merge --output merged.dat "$file" demo.dat quotes.dat
    compare "$bank merge fix" /dev/null merge --fix-initials --list-duplicates --output merged.dat \
        bad-bytes.dat "$file"
done
compare "initials arguments" /dev/null initials 中国的首都 "稀土 ABC" 😀 "" ｚ
printf '中国\n\xD6\xD0\n\r\nabc\x1Adef\n北京\r\n' >"$work/initials.txt"
compare "initials input" "$work/initials.txt" initials
compare "usage" /dev/null
compare "help" /dev/null --help

if [[ $failures -gt 0 ]]; then
    echo "same_output_test: $failures commands differ between Linux and Windows" >&2
    exit 1
fi
echo "same_output_test: every command agrees byte for byte"
