#!/usr/bin/env bash
# Runs the game with a video driver SDL does not have: it must print "go" and
# the one failure line, nothing else, and exit with status 1.
set -u
out=$("$1" 2>/dev/null)
status=$?
expected_first="go"
lines=$(printf '%s\n' "$out" | wc -l)
first=$(printf '%s\n' "$out" | sed -n 1p)
second=$(printf '%s\n' "$out" | sed -n 2p)
if [ "$status" -ne 1 ] || [ "$lines" -ne 2 ] || [ "$first" != "$expected_first" ] ||
    [[ "$second" != "Unable to init SDL: "* ]]; then
    echo "unexpected start-up failure: status $status, output:"
    printf '%s\n' "$out"
    exit 1
fi
