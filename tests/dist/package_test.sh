#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The Debian package built from a build tree of the games layout: its control
# data (name, section, maintainer, the SDL 1.2 runtime it depends on, a
# description), and its files: those of an install under /usr, the command in
# /usr/games, owned by root, every folder 755, all of one time, the manual
# pages, the changelog and the README compressed as Debian keeps them, the
# page still rendering, the menu entry starting the packaged command by its
# path, the game program stripped. With
# "lint", for the hardened build as the package is built: lintian must find
# nothing at all, not even pedantic or experimental remarks, and
# hardening-check must find each hardening feature in the game.
# Usage: package_test.sh BUILD [lint]
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
lint=${2-}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 20 "$work/cpack.log")"
debs=("$work"/pkg/pipstorm_*_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "no single pipstorm_VERSION_ARCH.deb: ${debs[*]}"
fi
deb=${debs[0]}

field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = pipstorm ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" == "The Pipstorm authors <"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ "$deb" == */pipstorm_"$(field Version)"_"$(field Architecture)".deb ]] || fail "file name $deb"
# The compatibility library first, so that a fresh install gets the one under
# which the window scaling works; SDL named nowhere else.
depends=$(field Depends)
[[ ", $depends," == *", libsdl1.2-compat-shim | libsdl1.2debian (>= 1.2.15),"* ]] ||
    fail "Depends does not name the SDL 1.2 runtime first as it should: $depends"
[ "$(grep -o 'libsdl' <<<"$depends" | wc -l)" -eq 2 ] || fail "SDL named more than once: $depends"
[[ "$depends" == *"libc6 (>= "* ]] || fail "Depends lacks the C library: $depends"
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description: $(field Description)"

dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' >"$work/owners" ||
    fail "files not owned by root: $(cat "$work/owners")"
dpkg-deb --contents "$deb" | awk '/^d/ && $1 != "drwxr-xr-x" { print; bad = 1 } END { exit bad }' >"$work/folders" ||
    fail "folders not 755: $(cat "$work/folders")"
times=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --full-time | awk '{ print $4, $5 }' | sort -u)
[ "$(wc -l <<<"$times")" -eq 1 ] || fail "files of more than one time: $times"
dpkg-deb --info "$deb" md5sums >/dev/null 2>&1 || fail "no md5sums"

dpkg-deb -x "$deb" "$work/x"
listing "$work/x" >"$work/got"
expected_files | sed 's#^\([fl] [0-7]*\) #\1 usr/#; s#\(\.6\|/changelog\|/README\.md\)\( \|$\)#\1.gz\2#g' |
    sort -k3 >"$work/want"
diff -u "$work/want" "$work/got" >"$work/diff" || fail "packaged files: $(cat "$work/diff")"

page="$work/x/usr/$mandir/man6/pipstorm-launcher.6.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$work/man.err" | grep -q '^KEYS' ||
    fail "the packaged page does not render: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "the packaged page warns: $(cat "$work/man.err")"
game="$work/x/usr/$programdir/pipstorm"
file -b "$game" | grep -q ', stripped' || fail "the game program is not stripped"
exec_line=$(sed -n 's/^Exec=//p' "$work/x/usr/$datadir/applications/org.pipstorm.Pipstorm.desktop")
[ "$exec_line" = "/usr/$bindir/pipstorm" ] || fail "the menu entry starts Exec=$exec_line"
[ -x "$work/x$exec_line" ] || fail "the menu entry's Exec=$exec_line is not in the package"
zcat "$work/x/usr/$docdir/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(field Version)" ] ||
    fail "the changelog's last entry is not version $(field Version)"

if [ "$lint" = lint ]; then
    lint_free "$deb"
    hardened "$game"
fi
echo "package test passed: $(basename "$deb"), Depends: $depends"
