#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The game as installed: the pipstorm command in the bin folder, and its old
# name pipstorm-launcher, start the game program in its own folder, which
# opens its window, runs, and ends on SIGTERM the normal way. Without a
# display the command tells its version and its usage.
# Usage: installed_game_test.sh BUILD VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
version=$2

stage_install "$build" /usr
for command in pipstorm pipstorm-launcher; do
    check_game_start "$work/root/usr/$programdir/pipstorm" "$work/root/usr/$bindir/$command"
done
for option in -V --version -h --help; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/$bindir/pipstorm" "$option" >"$work/option" 2>&1 ||
        fail "pipstorm $option: status $?: $(cat "$work/option")"
    case $option in
    -V | --version) want="pipstorm $version" ;;
    *) want="usage: pipstorm [-h | --help | -V | --version]" ;;
    esac
    [ "$(head -n 1 "$work/option")" = "$want" ] || fail "pipstorm $option says '$(head -n 1 "$work/option")'"
done
echo "installed game test passed: $(tail -n 1 "$work/out")"
