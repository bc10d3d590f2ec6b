#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The real game under valgrind's memcheck with SDL's dummy video driver: a few
# seconds of typed keys (moves, new games by N and R, frame-rate probes), then
# Escape. Passes when the game ends the normal way (last frame, "fps=" line,
# exit 0) and memcheck finds no error and no block definitely or indirectly
# lost. Usage: leak_test.sh GAME SHIM SUPPRESSIONS
set -u
# shellcheck source-path=SCRIPTDIR source=harness.sh
. "$(dirname "$0")/harness.sh"
game=$1
shim=$2
suppressions=$3
shown="out err memcheck"

# SDL 1.2 key symbols: Up 273, Down 274, Right 275, Left 276, f 102, n 110,
# r 114, Escape 27 (its release quits).
moves="275 274 276 273 273 275 274 274 276 276 273 275"
keys=""
for round in 1 2 3 4 5 6 7 8; do
    keys="$keys $moves 102 $moves 102"
    [ $((round % 3)) -eq 0 ] && keys="$keys 110"
    [ $((round % 4)) -eq 0 ] && keys="$keys 114"
done
keys="$keys 27"
typed=$(echo "$keys" | wc -w)
probes=$(echo "$keys" | tr ' ' '\n' | grep -cx 102)

# LD_PRELOAD splits at blanks: the shim goes by its name, found on the path.
SDL_VIDEODRIVER=dummy LD_PRELOAD="$(basename "$shim")" LD_LIBRARY_PATH="$(dirname "$shim")" \
    PIPSTORM_KEY_SCRIPT="$keys" PIPSTORM_KEY_LOG="$work/keys" \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --suppressions="$suppressions" --log-file="$work/memcheck" \
    "$game" >"$work/out" 2>"$work/err"
status=$?

[ "$status" -eq 0 ] || fail "exit status $status (99: memcheck found errors)"
start_lines_ok "$work/out" || fail "start-up lines differ"
tail -n 1 "$work/out" | grep -Eq '^fps=[0-9.e+]+$' || fail "no fps= line at the end"
[ "$(grep -c '^FPS = ' "$work/out")" -eq "$probes" ] || fail "not one FPS line per F press and release"
[ "$(grep -c '^down ' "$work/keys")" -eq "$typed" ] && [ "$(grep -c '^up ' "$work/keys")" -eq "$typed" ] ||
    fail "the game did not take all $typed typed keys"
grep -q 'ERROR SUMMARY: 0 errors' "$work/memcheck" || fail "memcheck reports errors"
if ! grep -q 'All heap blocks were freed' "$work/memcheck"; then
    grep -q 'definitely lost: 0 bytes in 0 blocks' "$work/memcheck" &&
        grep -q 'indirectly lost: 0 bytes in 0 blocks' "$work/memcheck" || fail "memcheck reports lost blocks"
fi
echo "leak test passed: $typed keys typed, $(tail -n 1 "$work/out")"
grep -E 'in use at exit|total heap usage|definitely lost|indirectly lost|possibly lost|still reachable|suppressed:|ERROR SUMMARY' \
    "$work/memcheck" | sed 's/^==[0-9]*== *//'
