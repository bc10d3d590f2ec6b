# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that run the real game from outside: a scratch
# directory, a failure helper, the lines the game starts with, a private
# virtual screen to show its window on, and waits for that window and for
# the game's end.

# The scratch directory. On exit it is removed, and the game (game_pid) and
# Xvfb are ended if they still run.
work=$(mktemp -d)
game_pid=
xvfb_pid=
end_run() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    if [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap end_run EXIT

# fail MESSAGE: ends the run as failed, printing MESSAGE, then the end of
# each file of $work named in $shown (blank-separated) that is not empty.
fail() {
    echo "FAIL: $*"
    local f
    for f in ${shown-}; do
        [ -s "$work/$f" ] && { echo "--- $f"; tail -n 40 "$work/$f"; }
    done
    exit 1
}

# start_lines_ok FILE: FILE begins with the game's three start-up lines.
start_lines_ok() {
    printf 'go\nDie size = 32\nDie size * Boarsize^2 = 1568\n' | cmp -s - <(head -n 3 "$1")
}

# start_xvfb: starts Xvfb on a free display, which it picks itself and
# writes to $work/display (its log goes to $work/xvfb.log), and points the
# game there: DISPLAY set, no other video driver or display asked for. The
# run fails when no screen came up within ten seconds.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# game_window: the id of the game's window once it shows a game caption,
# after waiting up to thirty seconds for it; nothing when none appeared.
game_window() {
    timeout 30 xdotool search --sync --onlyvisible --name '^Pipstorm - ' 2>/dev/null | head -n 1
}

# await_exit PID: waits up to ten seconds for the process to end; fails when
# it still runs.
await_exit() {
    local _
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
