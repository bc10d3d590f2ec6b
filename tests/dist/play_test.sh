#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make play's starter: it runs the game through the launcher beside it in the
# build tree, and first warns when there is no screen to show it on.
# Usage: play_test.sh PLAY_SCRIPT BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
play=$1
build=$2

check_game_start "$build/pipstorm" "$play" "$build/pipstorm-launcher"
[ "$(head -n 1 "$work/out")" = go ] || fail "a warning although SDL_VIDEODRIVER is set"

# No screen at all: the warning comes first, then the game has its try.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
    timeout -s TERM 2 "$play" "$build/pipstorm-launcher" >"$work/out" 2>/dev/null
[[ "$(sed -n 1p "$work/out")" == "No display found (DISPLAY and WAYLAND_DISPLAY unset)"* ]] ||
    fail "no warning without a display: $(head -n 2 "$work/out")"
[ "$(sed -n 2p "$work/out")" = go ] || fail "the game did not start after the warning"
echo "play test passed"
