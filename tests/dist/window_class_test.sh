#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The game as the menu starts it, through the installed launcher, on a
# virtual screen: its window's class (WM_CLASS, both the instance and the
# class) is the installed menu entry's StartupWMClass, by which a dock finds
# the entry, and so the icon, for the window.
# Usage: window_class_test.sh BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
shown="game.err xvfb.log"

stage_install "$build" /usr
entry="$work/root/usr/$datadir/applications/org.pipstorm.Pipstorm.desktop"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"

start_xvfb
env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS ASAN_OPTIONS=detect_leaks=0 \
    "$work/root/usr/$bindir/pipstorm" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=$(game_window)
[ -n "$window" ] || fail "no game window appeared"
got=$(xprop -id "$window" WM_CLASS)
[ "$got" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ] ||
    fail "the window's class is $got, the menu entry's StartupWMClass=$wm_class"
kill -TERM "$game_pid"
await_exit "$game_pid" || fail "the game did not end on SIGTERM"
echo "window class test passed: $wm_class"
