#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# The real game in a real X window with standard streams that fail: closed
# descriptors, a full disk, a pipe whose reader leaves after the first line.
# Each time the window must come up and take keys, and Escape must end the
# game the normal way, with exit status 0. Usage: streams_test.sh GAME
set -u
# shellcheck source-path=SCRIPTDIR source=harness.sh
. "$(dirname "$0")/harness.sh"
game=$1
shown="out err first"

start_xvfb
# The X and D-Bus libraries that SDL loads keep memory to the end.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# focus_game WHAT: the game's window must appear; it gets the keyboard.
focus_game() {
    local window
    window=$(game_window)
    [ -n "$window" ] || fail "$1: no game window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# end_game WHAT: Escape in the game's window; the game must end within ten
# seconds with status 0.
end_game() {
    focus_game "$1"
    xdotool key Escape
    await_exit "$game_pid" || fail "$1: Escape did not end the game"
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# Redirections of the game's streams on top of out and err in $work, and
# whether its output lines still reach out.
cases=(
    ">&-|no"
    "2>&-|yes"
    "<&- >&- 2>&-|no"
    ">/dev/full|no"
)
for c in "${cases[@]}"; do
    redirect=${c%|*}
    rm -f "$work/out" "$work/err"
    (
        eval "exec $redirect"
        exec "$game"
    ) >"$work/out" 2>"$work/err" &
    game_pid=$!
    end_game "game $redirect"
    if [ "${c#*|}" = yes ]; then
        start_lines_ok "$work/out" || fail "game $redirect: start-up lines differ"
        tail -n 1 "$work/out" | grep -Eq '^fps=[0-9.e+]+$' || fail "game $redirect: no fps= line"
    fi
done

# A reader that takes the first line and leaves: every later line, the frame
# rate of F among them, goes to a pipe nobody reads.
rm -f "$work/out" "$work/err"
mkfifo "$work/pipe"
head -n 1 <"$work/pipe" >"$work/first" &
head_pid=$!
"$game" >"$work/pipe" 2>"$work/err" &
game_pid=$!
wait "$head_pid"
[ "$(cat "$work/first")" = go ] || fail "the reader did not get 'go'"
focus_game "game | head -n 1"
xdotool key f
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "game | head -n 1: the game died after F"
end_game "game | head -n 1"
echo "streams test passed"
