#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The debian/ folder that docs/PACKAGING.md gives, written out of the tarball's
# own copy of that page next to the unpacked tarball of make dist, as the
# page says; then dpkg-buildpackage -us -uc -b without a network. It must build
# and run the tests (all passing, none skipped for want of a tool); the
# package must hold the games layout, name SDL 1.2 once with the
# compatibility library first, answer pipstorm --version without a display,
# and lintian must find nothing in the upload, not even pedantic or
# experimental remarks.
# Usage: debian_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=release.sh
. "$(dirname "$0")/release.sh"
source=$1
shown="dist.log build.log"

user_make -C "$source" dist DIST_DIR="$work/dist" >"$work/dist.log" 2>&1 || fail "make dist failed"
tarballs=("$work"/dist/pipstorm-*.tar.gz)
tarball=${tarballs[0]}
name=$(basename "$tarball" .tar.gz)
version=${name#pipstorm-}
tar -xzf "$tarball" -C "$work" || fail "cannot unpack $tarball"
tree="$work/$name"

# Each file is the fenced block under its heading, #### `debian/...`.
(cd "$tree" && mkdir -p debian/source && cp dist/copyright debian/copyright) || fail "no debian/ folder"
/usr/bin/python3 - "$tree/docs/PACKAGING.md" "$tree" <<'PY' || fail "docs/PACKAGING.md gives no debian/ folder"
import os, re, sys
page, tree = sys.argv[1], sys.argv[2]
lines = open(page, encoding="utf-8").read().split("\n")
written = []
for i, line in enumerate(lines):
    m = re.fullmatch(r"#### `(debian/[a-z/.]+)`", line)
    if not m:
        continue
    start = next(j for j in range(i + 1, len(lines)) if lines[j].startswith("```"))
    end = next(j for j in range(start + 1, len(lines)) if lines[j] == "```")
    path = os.path.join(tree, m.group(1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines[start + 1:end]) + "\n")
    if m.group(1) == "debian/rules":
        os.chmod(path, 0o755)
    written.append(m.group(1))
want = ["debian/changelog", "debian/control", "debian/rules", "debian/shlibs.local", "debian/source/format"]
assert sorted(written) == want, f"the page gives {sorted(written)}, not {want}"
PY

offline=(unshare --net)
if ! "${offline[@]}" true 2>/dev/null; then
    echo "debian_test: cannot take the network away here (unshare --net); building with it"
    offline=()
fi
(cd "$tree" && env -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
    DEB_BUILD_OPTIONS="parallel=$(nproc)" "${offline[@]}" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
    fail "dpkg-buildpackage failed"
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$work/build.log")
[[ "$summary" == "100% tests passed, 0 tests failed out of "* ]] || fail "the package's tests: '$summary'"
[ "${summary##* }" -ge 100 ] || fail "only ${summary##* } tests ran: $summary"
! grep -q 'Not Run\|\*\*\*Skipped' "$work/build.log" || fail "tests were not run: $(grep 'Not Run\|Skipped' "$work/build.log")"

debian_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
changes="$work/pipstorm_${debian_version}_$(dpkg --print-architecture).changes"
deb="$work/pipstorm_${debian_version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb and .changes: $(ls "$work")"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "Section: $(dpkg-deb --field "$deb" Section)"
depends=$(dpkg-deb --field "$deb" Depends)
[[ "$depends" == "libsdl1.2-compat-shim | libsdl1.2debian (>= 1.2.15), "* ]] ||
    fail "Depends does not name the SDL 1.2 runtime first as it should: $depends"
[ "$(grep -o 'libsdl' <<<"$depends" | wc -l)" -eq 2 ] || fail "SDL named more than once: $depends"

dpkg-deb -x "$deb" "$work/x"
[ "$(head -c 2 "$work/x/usr/games/pipstorm")" = '#!' ] || fail "/usr/games/pipstorm is not the command"
[ "$(readlink "$work/x/usr/games/pipstorm-launcher")" = pipstorm ] || fail "no pipstorm-launcher link"
file -b "$work/x/usr/libexec/pipstorm/pipstorm" | grep -q '^ELF ' || fail "no game program in /usr/libexec/pipstorm"
[ "$(sed -n 's/^Exec=//p' "$work/x/usr/share/applications/org.pipstorm.Pipstorm.desktop")" = /usr/games/pipstorm ] ||
    fail "the menu entry does not start /usr/games/pipstorm"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/x/usr/games/pipstorm" --version 2>&1)
[ "$got" = "pipstorm $version" ] || fail "pipstorm --version says '$got'"

lint_free "$changes"
echo "debian test passed: ${deb##*/}, $summary"
