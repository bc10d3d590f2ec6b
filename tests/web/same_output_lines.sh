#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# The output-lines tool built natively and with Emscripten: each must find the
# game's numbers written as a standard stream writes them, and the two must
# print the same lines. Usage: same_output_lines.sh NATIVE_TOOL WEB_TOOL_JS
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
"$native" >"$work/native" 2>"$work/native.err" ||
    fail "natively: $(head -n 5 "$work/native.err")"
node "$web" >"$work/web" 2>"$work/web.err" || fail "as WebAssembly: $(head -n 5 "$work/web.err")"
grep -q '^fps=' "$work/native" || fail "no fps= line"
if grep -Eq '^(FPS = |fps=)-' "$work/native"; then
    fail "a negative rate: $(grep -E '^(FPS = |fps=)-' "$work/native" | head -n 1)"
fi
if ! diff "$work/native" "$work/web" >"$work/diff"; then
    head -n 20 "$work/diff"
    fail "the two builds differ"
fi
echo "$(wc -l <"$work/native") lines the same"
