#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Takes docs/screenshot.png: the release game on a private virtual screen after
# a few moves, scaled three times with nearest-neighbour so the pixels show.
# Usage: scripts/screenshot.sh [OUTPUT]   (needs Xvfb, xdotool, ImageMagick)
set -eu
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/harness.sh
. "$(dirname "$0")/../tests/e2e/harness.sh"
out=${1:-docs/screenshot.png}
game=build/release/pipstorm
start_xvfb
"$game" >"$work/out" &
game_pid=$!
window=$(game_window)
[ -n "$window" ] || fail "no game window appeared"
start_lines_ok "$work/out" || fail "start-up lines: $(cat "$work/out")"
xdotool windowfocus --sync "$window"
for key in Right Down Down Left Up Right Right Down Left Left Up Up; do
    xdotool key "$key"
    sleep 0.25
done
sleep 1.5
import -window "$window" "$work/shot.png"
xdotool key Escape
wait "$game_pid"
game_pid=
convert "$work/shot.png" -filter point -resize 300% "PNG8:$out"
echo "$out"
