#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# The frame-hash tool built natively and with Emscripten must print the same
# lines. Usage: same_frames.sh NATIVE_TOOL WEB_TOOL_JS
set -u
native=$1
web=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

[ -f "$web" ] || fail "no $web: build the web edition first (make web)"
"$native" >"$work/native" || fail "the native tool failed"
node "$web" >"$work/web" 2>"$work/web.err" || fail "the web tool failed: $(tail -n 5 "$work/web.err")"

# The game must have been played: frames reported, points scored, a probe
# and the final rate written.
[ "$(grep -c '^frame ' "$work/native")" -ge 80 ] || fail "too few frames reported"
grep -Eq 'score [1-9]' "$work/native" || fail "no points were scored"
grep -q '^FPS = ' "$work/native" || fail "no probe line"
grep -q '^fps=' "$work/native" || fail "no fps= line"

if ! diff "$work/native" "$work/web" >"$work/diff"; then
    head -n 20 "$work/diff"
    fail "the two builds differ"
fi
echo "$(wc -l <"$work/native") lines the same"
