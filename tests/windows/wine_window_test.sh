#!/usr/bin/env bash
# The Windows release tried as a player tries it: unzipped into a folder with a Chinese name and
# vorn.exe started from there, as a double-click in Explorer starts it, under Wine in a
# Simplified Chinese Windows (code page 936), on a private X server with a window manager.
# Checked without a person: the window opens with its title, in how long, and settles; a query
# typed with xdotool that vorn-cli.exe from the same zip finds fills the lists; each dialog of
# the menus (add, import, settings, about) opens with its title and closes again; initials typed
# into Notepad reach the lists through the keyboard monitor. The screenshots go to SHOTS_DIR for
# the eye: the rows found, Chinese texts, nothing cut off.
# usage: wine_window_test.sh ZIP [SHOTS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
clone=$(cd "$here/../.." && pwd)

if [[ ${1:-} != --inside ]]; then
    zip_file=$(realpath "${1:?usage: wine_window_test.sh ZIP [SHOTS_DIR]}")
    shots=$(realpath -m "${2:-$(mktemp -d)}")
    exec "$clone/tests/x11/with_xvfb.sh" --window-manager "$0" --inside "$zip_file" "$shots"
fi
zip_file=$2 shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
failures=0
fail() {
    echo "wine_window_test: FAIL: $*" >&2
    failures=$((failures + 1))
}
elapsed() { echo "$(($(date +%s%N) / 1000000 - $1)) ms"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The first visible window xdotool finds with the given search options, waited for up to the
# given number of tenths of a second; nothing when none shows.
wait_for_window() {
    local tenths=$1 found=
    shift
    for _ in $(seq "$tenths"); do
        found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1 || true)
        [[ -n $found ]] && break
        sleep 0.1
    done
    echo "$found"
}

# A Chinese Windows of its own, made once: Wine's code pages follow the Unix locale it starts in.
source "$here/unix_locales.sh"
make_unix_locales "$clone/build/locales" zh_CN
export LOCPATH=$clone/build/locales LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 2>/dev/null
export WINEPREFIX=$clone/build/wine-window WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$WINEPREFIX"
stop() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
started=$(now_ms)
wineserver -p
# (wineboot fails on the run that makes the prefix, for want of 32-bit Windows)
wine wineboot </dev/null >/dev/null 2>&1 || true
echo "wine_window_test: Wine ready in $(elapsed "$started")"

# Unzipped as a player does, somewhere whose name is not ASCII.
folder=$work/下载/答题器
mkdir -p "$folder"
unzip -q "$zip_file" -d "$folder"
folder=$folder/vorn
cd "$folder"

# The window, by its title; its picture taken until two in a row are the same, the loaded look.
title='Morvane题目查询器V1.55 - vorn 项目出品'
started=$(now_ms)
wine vorn.exe >"$work/vorn.log" 2>&1 &
window=$(wait_for_window 600 --name "$title")
if [[ -z $window ]]; then
    cat "$work/vorn.log" >&2
    fail "no window titled $title within 60 s"
    exit 1
fi
echo "wine_window_test: window shown $(elapsed "$started") after start"
shot() { import -silent -window "$window" "$1"; }
previous=
for n in $(seq 100); do
    shot "$work/start-$n.png"
    if [[ -n $previous ]] &&
        [[ $(compare -metric AE "$previous" "$work/start-$n.png" null: 2>&1) == 0 ]]; then
        break
    fi
    previous=$work/start-$n.png
    sleep 0.1
done
echo "wine_window_test: window settled $(elapsed "$started") after start"
cp "$work/start-$n.png" "$shots/windows-wine-start.png"

# Typing into the query box: a query no question holds, then one a single question holds.
# The area between the two pictures that differs shows what the second query found.
expected=$(wine vorn-cli.exe search --json --bank vorn.dat 101 | python3 -c '
import json, sys
print("\n".join(json.load(sys.stdin)["List1"]))')
[[ $(wc -l <<<"$expected") == 1 && -n $expected ]] ||
    fail "vorn-cli.exe finds '$expected' for 101, not one question"
xdotool windowactivate --sync "$window"
xdotool type --delay 80 zzz
sleep 1
shot "$work/none.png"
xdotool key --delay 80 ctrl+a BackSpace
xdotool type --delay 80 101
sleep 1
shot "$work/found.png"
cp "$work/found.png" "$shots/windows-wine.png"
changed=$(convert "$work/none.png" "$work/found.png" -compose difference -composite \
    -threshold 0 -trim -format '%wx%h%O' info:)
# The rows the query found differ below the query box, at 24 pixels and more under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=$((HEIGHT - 186))
read -r changed_height changed_top <<<"$(sed 's/^[0-9]*x\([0-9]*\)+[0-9]*+\([0-9]*\)$/\1 \2/' <<<"$changed")"
if [[ -z $expected || $((changed_top + changed_height)) -le $((menu_bar + 24)) ]]; then
    fail "typing 101 changed nothing in the lists (changed area $changed)"
else
    echo "wine_window_test: typing 101 fills the lists (changed area $changed; expected row: $expected)"
fi

# Each dialog from its menu by the keyboard, as the mnemonics and arrow keys reach it.
declare -a dialogs=(
    "add|添加题目|alt+f Return"
    "import|导入外部题库|alt+f Down Return"
    "settings|程序设定|alt+f Down Down Return"
    "about|关于Morvane答题器V1.55|alt+h Return"
)
for entry in "${dialogs[@]}"; do
    IFS='|' read -r name dialog_title keys <<<"$entry"
    xdotool windowactivate --sync "$window"
    # shellcheck disable=SC2086 # the keys are separate words
    xdotool key --delay 150 $keys
    dialog=$(wait_for_window 100 --name "^$dialog_title\$")
    if [[ -z $dialog ]]; then
        fail "the $name dialog ($dialog_title) did not open"
        continue
    fi
    sleep 1
    import -silent -window "$dialog" "$shots/windows-wine-$name.png"
    xdotool windowactivate --sync "$dialog" key Escape
    sleep 0.5
    if xdotool search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1; then
        xdotool windowactivate --sync "$dialog" key alt+F4
    fi
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1 || break
        sleep 0.1
    done
    if xdotool search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1; then
        fail "the $name dialog ($dialog_title) did not close"
    else
        echo "wine_window_test: the $name dialog opened and closed"
    fi
done

# The keyboard monitor: initials typed into another Wine window (Notepad standing in for the
# game) reach the query box; Wine's key state sees the keys typed into Wine's own windows. The
# window is at its design height, the client area 2790 twips (186 pixels at 15 twips a pixel)
# below the menu bar, and the option frame 1480 twips from the right edge: its boxes are clicked
# where the layout puts them.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=$((HEIGHT - 186))
frame_left=$(((WIDTH * 15 - 1480 + 80) / 15 + 12))
expected=$(wine vorn-cli.exe search --initials --json --bank vorn.dat ynydsgy | python3 -c '
import json, sys
print("\n".join(json.load(sys.stdin)["List1"]))')
xdotool windowactivate --sync "$window"
# 拼音查询, then 键盘监控
xdotool mousemove --window "$window" "$frame_left" $((menu_bar + (360 + 480) / 15 + 8)) click 1
sleep 0.5
xdotool mousemove --window "$window" "$frame_left" $((menu_bar + (360 + 1080) / 15 + 8)) click 1
note=$(wait_for_window 50 --name '^提示$')
if [[ -n $note ]]; then
    sleep 0.5
    import -silent -window "$note" "$work/monitor-note.png"
    xdotool windowactivate --sync "$note" key Return
    echo "wine_window_test: ticking 键盘监控 told a note (kept as monitor-note.png)"
    cp "$work/monitor-note.png" "$shots/windows-wine-monitor-note.png"
fi
shot "$work/before-monitor.png"
wine notepad >/dev/null 2>&1 &
notepad=$(wait_for_window 300 --classname notepad)
if [[ -z $notepad ]]; then
    fail "Notepad, the stand-in for the game, did not open"
else
    xdotool windowmove --sync "$notepad" 700 300
    xdotool windowactivate --sync "$notepad"
    xdotool type --delay 120 ynydsgy
    sleep 1.5
    xdotool windowactivate --sync "$window"
    sleep 0.5
    shot "$work/monitor.png"
    cp "$work/monitor.png" "$shots/windows-wine-monitor.png"
    # A dialog left open over the window changes the picture too: then nothing is shown.
    covered=
    for entry in "${dialogs[@]}"; do
        IFS='|' read -r _ dialog_title _ <<<"$entry"
        if xdotool search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1; then
            covered=$dialog_title
        fi
    done
    changed=$(convert "$work/before-monitor.png" "$work/monitor.png" -compose difference \
        -composite -threshold 0 -trim -format '%wx%h%O' info:)
    read -r changed_height changed_top <<<"$(sed 's/^[0-9]*x\([0-9]*\)+[0-9]*+\([0-9]*\)$/\1 \2/' <<<"$changed")"
    if [[ -n $covered ]]; then
        fail "the keyboard monitor was not seen: the $covered dialog covers the window"
    elif [[ -z $expected || $((changed_top + changed_height)) -le $((menu_bar + 24)) ]]; then
        fail "ynydsgy typed into Notepad changed nothing in the lists (changed area $changed)"
    else
        echo "wine_window_test: ynydsgy typed into Notepad fills the lists (changed area" \
            "$changed; expected row: $expected)"
    fi
fi

echo "wine_window_test: screenshots in $shots"
if [[ $failures -gt 0 ]]; then
    echo "wine_window_test: $failures check(s) failed" >&2
    exit 1
fi
echo "wine_window_test: passed"
