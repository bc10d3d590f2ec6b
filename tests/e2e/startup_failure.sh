#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Runs the game where it cannot start: standard output must be exactly the line
# "go" and the one failure line, each ended by a line end, and the exit status
# 1. $2 is a pattern for the failure line; by default "Unable to init SDL: "
# followed by SDL's error text. What SDL itself writes to stderr is not ours.
set -u
expected=${2:-"Unable to init SDL: ?*"}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# A game that starts after all runs until the timeout ends it, and fails below.
timeout -k 5 10 "$1" >"$out" 2>/dev/null
status=$?
# shellcheck disable=SC2053 # $expected is a pattern
if [ "$status" -ne 1 ] || [ "$(wc -l <"$out")" -ne 2 ] || [ -n "$(tail -c 1 "$out")" ] ||
    [ "$(sed -n 1p "$out")" != "go" ] || [[ "$(sed -n 2p "$out")" != $expected ]]; then
    echo "unexpected start-up failure: status $status, output:"
    od -c "$out" | head -n 20
    exit 1
fi
