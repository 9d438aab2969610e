#!/usr/bin/env bash
# Runs a command inside a private Xvfb server and stops the server afterwards.
# usage: with_xvfb.sh COMMAND [ARGS...]
set -euo pipefail

work=$(mktemp -d)
xvfb_pid=
stop() {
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

# A plain X session whatever the caller's desktop is.
env -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 DISPLAY=":$(head -n 1 "$work/display")" "$@"
