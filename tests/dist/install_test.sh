#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Installs a build tree below a DESTDIR, under the usual prefix and an unusual
# one, and checks that exactly the game's files arrive: the programs
# executable, the icons PNG images of their sizes with an alpha channel. Then
# make's uninstall script removes them all again, by the install's manifest.
# Usage: install_test.sh BUILD UNINSTALL_SCRIPT
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
uninstall=$2

for prefix in /usr/local /opt/games/pipstorm; do
    stage_install "$build" "$prefix"
    [ -d "$work/root$prefix" ] || fail "nothing installed under $prefix"
    listing "$work/root$prefix" >"$work/got"
    expected_files >"$work/want"
    diff -u "$work/want" "$work/got" >"$work/diff" || fail "files under $prefix:
$(cat "$work/diff")"
    outside=$(find "$work/root" ! -type d ! -path "$work/root$prefix/*")
    [ -z "$outside" ] || fail "installed outside $prefix: $outside"

    for size in 16 32 48 64 128 256 512; do
        icon="$work/root$prefix/$datadir/icons/hicolor/${size}x$size/apps/org.pipstorm.Pipstorm.png"
        # Not opaque: some pixels let the background through.
        got=$(identify -format '%m %w %h %[channels] opaque %[opaque]' "$icon" 2>&1)
        [ "$got" = "PNG $size $size srgba opaque false" ] || fail "icon $size: $got"
    done

    DESTDIR="$work/root" "$uninstall" "$build/install_manifest.txt" >"$work/uninstall.log" 2>&1 ||
        fail "uninstall: $(cat "$work/uninstall.log")"
    left=$(find "$work/root" ! -type d)
    [ -z "$left" ] || fail "left after uninstalling from $prefix: $left"
    [ ! -d "$work/root$prefix/$docdir" ] || fail "the documentation folder is left"
    [ ! -e "$build/install_manifest.txt" ] || fail "the manifest is left"
done
echo "install test passed"
