#!/usr/bin/env bash
# Takes docs/screenshot.png: the release game on a private virtual screen after
# a few moves, scaled three times with nearest-neighbour so the pixels show.
# Usage: scripts/screenshot.sh [OUTPUT]   (needs Xvfb, xdotool, ImageMagick)
set -eu
out=${1:-docs/screenshot.png}
game=build/release/pipstorm
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
"$game" >/dev/null &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Pipstorm - ' | head -n 1)
xdotool windowfocus --sync "$window"
for key in Right Down Down Left Up Right Right Down Left Left Up Up; do
    xdotool key "$key"
    sleep 0.25
done
sleep 1.5
import -window "$window" "$work/shot.png"
xdotool key Escape
wait "$game_pid"
convert "$work/shot.png" -filter point -resize 300% "PNG8:$out"
echo "$out"
