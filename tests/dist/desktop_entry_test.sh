#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The installed menu entry: valid by desktop-file-validate, listed as a logic
# game, starting the launcher that is installed with it, with an icon name
# that the installed icons carry.
# Usage: desktop_entry_test.sh BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1

stage_install "$build" /usr
entry="$work/root/usr/share/applications/org.pipstorm.Pipstorm.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"

value() {
    sed -n "s/^$1=//p" "$entry"
}
[ "$(value Type)" = Application ] || fail "Type=$(value Type)"
[ "$(value Categories)" = "Game;LogicGame;" ] || fail "Categories=$(value Categories)"
[ "$(value Terminal)" = false ] || fail "Terminal=$(value Terminal)"
exec_line=$(value Exec)
[ -x "$work/root/usr/bin/$exec_line" ] || fail "Exec=$exec_line is not an installed program"
[ "$exec_line" = pipstorm-launcher ] || fail "Exec=$exec_line does not go through the launcher"
icon=$(value Icon)
[ "$icon" = org.pipstorm.Pipstorm ] || fail "Icon=$icon does not follow the entry's id"
[ -f "$work/root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not installed"
echo "desktop entry test passed"
