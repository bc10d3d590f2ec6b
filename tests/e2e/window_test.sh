#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The real game in a real X window: start a private Xvfb, run the game in it,
# check its start-up lines, its captions and what it draws, play a few keys,
# quit with Escape and check the exit. Usage: window_test.sh GAME SHIM
set -u
# shellcheck source-path=SCRIPTDIR source=harness.sh
. "$(dirname "$0")/harness.sh"
game=$1
shim=$2
shown="out err captions"

start_xvfb

# Under the sanitizers, leaks stay unchecked here: the X and D-Bus libraries that
# SDL loads keep memory to the end. The leak check proper runs under valgrind.
# LD_PRELOAD splits at blanks: the shim goes by its name, found on the path.
PIPSTORM_CAPTION_LOG="$work/captions" PIPSTORM_KEY_LOG="$work/keys" \
    LD_PRELOAD="$(basename "$shim")" LD_LIBRARY_PATH="$(dirname "$shim")" \
    ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    "$game" >"$work/out" 2>"$work/err" &
game_pid=$!

window=$(game_window)
[ -n "$window" ] || fail "no game window appeared"

start_lines_ok "$work/out" || fail "start-up lines differ"
[ "$(sed -n 1p "$work/captions")" = "Vandrel" ] || fail "first caption is not Vandrel"
sed -n 2p "$work/captions" | grep -Eq '^Pipstorm - Score: 0 - Time: (3:0|2:5[0-9])$' ||
    fail "first game caption: $(sed -n 2p "$work/captions")"

# Let a few frames pass, then look at the screen as RGB565 values.
sleep 0.5
import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot"
convert "$work/shot.png" -depth 8 txt:- 2>/dev/null |
    awk -F'[(,): ]+' 'NR > 1 {
        printf "%d %d %04X\n", $1, $2, int($3 / 8) * 2048 + int($4 / 4) * 32 + int($5 / 8)
    }' >"$work/pixels"
[ "$(wc -l <"$work/pixels")" -eq 68000 ] || fail "the window is not 340 x 200"

# Count the pixels of one colour inside a rectangle (inclusive bounds).
count() {
    awk -v c="$1" -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" \
        '$3 == c && $1 >= x0 && $1 <= x1 && $2 >= y0 && $2 <= y1 { n++ } END { print n + 0 }' \
        "$work/pixels"
}
[ "$(count 0000 0 40 0 40)" -eq 1681 ] || fail "the top-left corner is not black"
[ "$(count 87FF 0 339 0 199)" -gt 50 ] || fail "no floor tiles on the board"
# A new game puts the player on a resting die: its preview's top face sits
# beside the board in one die colour.
best=0
for colour in 043F FFF0 F81F 07E0 C638 FC28; do
    n=$(count "$colour" 233 265 139 157)
    [ "$n" -gt "$best" ] && best=$n
done
[ "$best" -gt 150 ] || fail "no preview die at columns 233-265, rows 139-157 ($best pixels)"
[ "$(count 87FF 233 265 139 157)" -eq 0 ] || fail "floor colour inside the preview"

xdotool windowfocus --sync "$window" 2>/dev/null
for key in Right Down Left Up Up Right; do
    xdotool key --delay 30 "$key"
done
sleep 0.3
# SDL 1.2 key symbols: Up 273, Down 274, Right 275, Left 276.
printf '%s\n' 275 274 276 273 273 275 >"$work/expected-keys"
grep '^down' "$work/keys" 2>/dev/null | cut -d' ' -f2 | cmp -s - "$work/expected-keys" ||
    fail "the game did not get the six arrow presses"
xdotool getwindowname "$window" | grep -Eq '^Pipstorm - Score: [0-9]+ - Time: [0-2]:[0-9]+$' ||
    fail "caption while playing: $(xdotool getwindowname "$window")"

xdotool key Escape
await_exit "$game_pid" || fail "Escape did not end the game"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
tail -n 1 "$work/out" | grep -Eq '^fps=[0-9.e+]+$' || fail "no fps= line at the end"
echo "window test passed: $(tail -n 1 "$work/out")"
