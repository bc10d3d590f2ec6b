#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The installed menu entry: valid by desktop-file-validate, listed as a logic
# game, starting the pipstorm command that is installed with it (the
# launcher): by its name where it is in the bin folder on every PATH, else
# by its full path; with an icon name that the installed icons carry.
# Usage: desktop_entry_test.sh BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1

stage_install "$build" /usr
entry="$work/root/usr/$datadir/applications/org.pipstorm.Pipstorm.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"

value() {
    sed -n "s/^$1=//p" "$entry"
}
[ "$(value Type)" = Application ] || fail "Type=$(value Type)"
[ "$(value Categories)" = "Game;LogicGame;" ] || fail "Categories=$(value Categories)"
[ "$(value Terminal)" = false ] || fail "Terminal=$(value Terminal)"
exec_line=$(value Exec)
if [ "$bindir" = bin ]; then command=pipstorm; else command=/usr/$bindir/pipstorm; fi
[ "$exec_line" = "$command" ] || fail "Exec=$exec_line, not the command $command"
[ "$(head -c 2 "$work/root/usr/$bindir/pipstorm")" = '#!' ] || fail "Exec=$exec_line is not the launcher"
icon=$(value Icon)
[ "$icon" = org.pipstorm.Pipstorm ] || fail "Icon=$icon does not follow the entry's id"
[ -f "$work/root/usr/$datadir/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not installed"
echo "desktop entry test passed"
