#!/usr/bin/env bash
# Runs the game where it cannot start: it must print "go" and the one failure
# line (starting with $2, "Unable to init SDL: " by default), nothing else, and
# exit with status 1.
set -u
expected=${2:-"Unable to init SDL: "}
out=$("$1" 2>/dev/null)
status=$?
lines=$(printf '%s\n' "$out" | wc -l)
first=$(printf '%s\n' "$out" | sed -n 1p)
second=$(printf '%s\n' "$out" | sed -n 2p)
if [ "$status" -ne 1 ] || [ "$lines" -ne 2 ] || [ "$first" != "go" ] ||
    [[ "$second" != "$expected"* ]]; then
    echo "unexpected start-up failure: status $status, output:"
    printf '%s\n' "$out"
    exit 1
fi
