#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make package in two copies of the checkout at different paths, the second
# under umask 002: the same .deb, byte for byte. On the package's game,
# hardening-check finds every hardening feature Debian 12 builds with, and
# lintian finds nothing, not even pedantic or experimental remarks.
# Usage: package_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=release.sh
. "$(dirname "$0")/release.sh"
source=$1
shown="package.log"

one="$work/one/pipstorm"
two="$work/a longer path/to the second copy/pipstorm"
copy_checkout "$source" "$one"
copy_checkout "$source" "$two"
user_make -C "$one" package >"$work/package.log" 2>&1 || fail "make package failed"
(umask 002 && user_make -C "$two" package) >>"$work/package.log" 2>&1 || fail "the second make package failed"
debs=("$one"/build/package/pipstorm_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "no single .deb: ${debs[*]}"
fi
deb=${debs[0]}
cmp "$deb" "$two/build/package/${deb##*/}" || fail "the two packages differ"

dpkg-deb -x "$deb" "$work/x"
# The games layout of make package: the command in /usr/games, the game program
# in a folder of its own.
[ -f "$work/x/usr/games/pipstorm" ] || fail "no pipstorm command in /usr/games"
hardened "$work/x/usr/libexec/pipstorm/pipstorm"
lint_free "$deb"
echo "package test passed: ${deb##*/}, $(sha256sum <"$deb" | cut -c 1-16)"
