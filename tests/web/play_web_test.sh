#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# make play-web's server: on a free port it serves the folder; asked for a
# port that is busy, or for no port at all, it ends at once, non-zero, with one
# line that says so and what to do. Usage: play_web_test.sh PLAY_WEB_SCRIPT
set -u
play_web=$1
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir "$work/site"
echo "the page" >"$work/site/index.html"

# The first server takes a free port and says which.
PORT='' "$play_web" "$work/site" >"$work/first" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's|.*(http://127\.0\.0\.1:\([0-9]*\)/).*|\1|p' "$work/first")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "no address printed: $(cat "$work/first")"
page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode(), end="")' \
    "http://127.0.0.1:$port/") || fail "nothing served at port $port"
[ "$page" = "the page" ] || fail "port $port served: $page"

# $1: PORT; $2: the exit status expected; $3: a pattern for the one line.
expect_refusal() {
    timeout -k 5 10 env PORT="$1" "$play_web" "$work/site" >"$work/out" 2>&1
    status=$?
    # shellcheck disable=SC2053 # $3 is a pattern
    if [ "$status" -ne "$2" ] || [ "$(wc -l <"$work/out")" -ne 1 ] ||
        [[ "$(cat "$work/out")" != $3 ]]; then
        echo "PORT=$1: status $status, output:"
        cat "$work/out"
        fail "PORT=$1 not refused in one line"
    fi
}

expect_refusal "$port" 1 "Port $port is busy: choose another with PORT=<number> make play-web, or leave PORT unset for a free one"
for bad in 65536 http 8000x -1 123456; do
    expect_refusal "$bad" 2 "PORT=$bad is not a port: give a number from 1 to 65535, or leave PORT unset for a free one"
done
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=
echo "play-web test passed"
