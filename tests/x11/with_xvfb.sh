#!/usr/bin/env bash
# Runs a command inside a private Xvfb server and stops the server afterwards; with
# --window-manager, openbox manages the windows as a desktop's window manager would.
# usage: with_xvfb.sh [--window-manager] COMMAND [ARGS...]
set -euo pipefail

window_manager=
if [[ ${1:-} == --window-manager ]]; then
    window_manager=1
    shift
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
stop() {
    if [[ -n $wm_pid ]]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT

# Xvfb picks a free display number itself and writes it once it accepts connections, so
# parallel runs never race for a number and nothing polls for readiness.
Xvfb -displayfd 3 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        echo "with_xvfb.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
if [[ ! -s $work/display ]]; then
    echo "with_xvfb.sh: Xvfb gave no display number within 10 seconds" >&2
    exit 1
fi

display=":$(head -n 1 "$work/display")"
if [[ -n $window_manager ]]; then
    DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # The manager announces itself on the root window once it manages windows.
    for _ in $(seq 200); do
        DISPLAY=$display xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id' && break
        sleep 0.05
    done
    if ! DISPLAY=$display xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
        cat "$work/openbox.log" >&2
        echo "with_xvfb.sh: openbox did not start" >&2
        exit 1
    fi
fi

# A plain X session whatever the caller's desktop is.
env -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 DISPLAY="$display" "$@"
