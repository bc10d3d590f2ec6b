#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The game as installed: the launcher in bin starts the pipstorm beside it,
# which opens its window, runs, and ends on SIGTERM the normal way.
# Usage: installed_game_test.sh BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1

stage_install "$build" /usr
check_game_start "$work/root/usr/bin/pipstorm" "$work/root/usr/bin/pipstorm-launcher"
echo "installed game test passed: $(tail -n 1 "$work/out")"
