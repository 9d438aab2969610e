#!/usr/bin/env bash
# Installs vorn into a throwaway HOME, starts it the way the desktop entry does on a private X
# server and checks it runs in its own folder on the demo bank; installs again over an edited
# bank and finds the bank kept; uninstalls and finds the bank still there.
# usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

install_vorn() { HOME="$home" VORN_BUILD_DIR="$build_dir" "$source_dir/scripts/install" >/dev/null; }

install_vorn
app="$home/.local/share/vorn"
entry="$home/.local/share/applications/vorn.desktop"
for file in "$app/vorn" "$app/vorn-cli" "$app/vorn-recognize" "$app/vorn.dat" "$entry" \
    "$home/.local/share/icons/hicolor/scalable/apps/vorn.svg"; do
    [ -e "$file" ] || fail "not installed: $file"
done
cmp -s "$app/vorn.dat" "$source_dir/data/demo/vorn.dat" || fail "the demo bank was not installed"

# The entry's own command and folder, as a desktop would start it.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
[ "$path_line" = "$app" ] || fail "Path= is '$path_line', expected '$app'"
eval "command=($exec_line)"
[ "${command[0]}" = "$app/vorn" ] || fail "Exec= starts '${command[0]}'"

# Started in Path, vorn loads vorn.dat from there: its working folder is the install folder and
# the very same loader, run there, reports the demo bank.
cat >"$home/start.sh" <<START
cd "$path_line" && exec ${command[@]@Q}
START
"$source_dir/tests/x11/with_xvfb.sh" bash -c '
    # vorn writes nowhere the test runner waits on, and never outlives this check.
    bash "$1" >"$2" 2>&1 & pid=$!
    trap "kill $pid 2>/dev/null" EXIT
    for _ in $(seq 300); do
        xdotool search --name "Morvane题目查询器" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --name "Morvane题目查询器" >/dev/null || { echo "no vorn window" >&2; exit 1; }
    [ "$(readlink "/proc/$pid/cwd")" = "$3" ] || { echo "vorn runs in $(readlink "/proc/$pid/cwd")" >&2; exit 1; }
    sleep 1
    kill -0 "$pid" || { echo "vorn did not keep running" >&2; exit 1; }
' _ "$home/start.sh" "$home/vorn.log" "$app" || fail "vorn did not start from its desktop entry"
status=$(cd "$path_line" && ./vorn-cli load)
case "$status" in
    *"题库文件载入完成，可以开始答题。题目数量：213"*) ;;
    *) fail "the installed bank loads as: $status" ;;
esac

# A player's bank survives a second install and an uninstall.
printf '"我的题目","我的答案","wdtm"\r\n' >>"$app/vorn.dat"
cp "$app/vorn.dat" "$home/edited.dat"
printf '5,9,12,12,1,0\r\n' >"$app/vorn.ini"
install_vorn
cmp -s "$app/vorn.dat" "$home/edited.dat" || fail "installing again changed the bank"
HOME="$home" "$source_dir/scripts/uninstall" >/dev/null
[ ! -e "$app/vorn" ] && [ ! -e "$entry" ] || fail "uninstall left the program or its entry"
cmp -s "$app/vorn.dat" "$home/edited.dat" || fail "uninstall touched the bank"
[ "$(cat "$app/vorn.ini")" = $'5,9,12,12,1,0\r' ] || fail "uninstall touched the settings"
echo "install test passed"
