#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Frames per second of the game against a bare SDL loop on the same window,
# both under SDL's dummy video driver, run one after the other PAIRS times.
# Each run is ended after SECONDS by SIGTERM, which SDL turns into a window
# close, so both end their loops the normal way and print their "fps=" line.
# Usage: bench/fps.sh GAME BARE [PAIRS [SECONDS]]
# Prints one line per pair, "pair N game FPS bare FPS ratio R", then
# "game median FPS", "bare median FPS" and "ratio median R" (the median of
# the pairs' ratios), and last "game range MIN MAX" and "bare range MIN MAX".
set -euo pipefail

game=$1
bare=$2
pairs=${3:-6}
seconds=${4:-5}

rate_of() {
    local out
    out=$(SDL_VIDEODRIVER=dummy timeout -s TERM "$seconds" "$1" 2>/dev/null || true)
    local rate
    rate=$(printf '%s\n' "$out" | sed -n 's/^fps=//p' | tail -n 1)
    if [ -z "$rate" ]; then
        echo "fps.sh: no fps= line from $1" >&2
        exit 1
    fi
    echo "$rate"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The smallest and the largest of the numbers on standard input, one line.
range() {
    sort -g | sed -n '1p;$p' | paste -sd ' '
}

games=()
bares=()
ratios=()
for i in $(seq 1 "$pairs"); do
    g=$(rate_of "$game")
    b=$(rate_of "$bare")
    r=$(awk -v g="$g" -v b="$b" 'BEGIN { printf "%.4f", g / b }')
    games+=("$g")
    bares+=("$b")
    ratios+=("$r")
    echo "pair $i game $g bare $b ratio $r"
done
echo "game median $(printf '%s\n' "${games[@]}" | median)"
echo "bare median $(printf '%s\n' "${bares[@]}" | median)"
echo "ratio median $(printf '%s\n' "${ratios[@]}" | median)"
echo "game range $(printf '%s\n' "${games[@]}" | range)"
echo "bare range $(printf '%s\n' "${bares[@]}" | range)"
