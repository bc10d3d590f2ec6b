#!/usr/bin/env bash
# The Debian package built from a build tree: its control data (name, section,
# the SDL 1.2 runtime it depends on, a description), and its files: those of
# an install under /usr, owned by root, the manual pages compressed as Debian
# keeps them and still rendering, the game stripped.
# Usage: package_test.sh BUILD
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1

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
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[[ "$deb" == */pipstorm_"$(field Version)"_"$(field Architecture)".deb ]] || fail "file name $deb"
# The compatibility library first, so that a fresh install gets the one under
# which the window scaling works.
depends=$(field Depends)
[[ ", $depends," == *", libsdl1.2-compat-shim | libsdl1.2debian (>= 1.2.15),"* ]] ||
    fail "Depends does not name the SDL 1.2 runtime first as it should: $depends"
[[ "$depends" == *"libc6 (>= "* ]] || fail "Depends lacks the C library: $depends"
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description: $(field Description)"

dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' >"$work/owners" ||
    fail "files not owned by root: $(cat "$work/owners")"
dpkg-deb --info "$deb" md5sums >/dev/null 2>&1 || fail "no md5sums"

dpkg-deb -x "$deb" "$work/x"
listing "$work/x" >"$work/got"
expected_files | sed 's#^\([fl] [0-7]*\) #\1 usr/#; s#\.6\( \|$\)#.6.gz\1#g' | sort -k3 >"$work/want"
diff -u "$work/want" "$work/got" >"$work/diff" || fail "packaged files: $(cat "$work/diff")"

page="$work/x/usr/share/man/man6/pipstorm-launcher.6.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$work/man.err" | grep -q '^KEYS' ||
    fail "the packaged page does not render: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "the packaged page warns: $(cat "$work/man.err")"
file -b "$work/x/usr/bin/pipstorm" | grep -q ', stripped' || fail "the game is not stripped"
echo "package test passed: $(basename "$deb"), Depends: $depends"
