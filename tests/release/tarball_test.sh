#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make dist, twice, under different umasks and time zones: the same bytes both
# times, the checksum file right, and in the tarball exactly the last commit's
# files under pipstorm-VERSION/, each with the commit's time, owner and group
# 0, modes 644 or 755, in git's sorted order, gzipped without a name or a
# time. Then the unpacked tarball, outside git and with no network, builds
# with a plain cmake as docs/PACKAGING.md says, a release build. (Its tests
# run in the Debian package's build of the tarball, debian_test.sh.)
# Usage: tarball_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=release.sh
. "$(dirname "$0")/release.sh"
source=$1
shown="dist.log build.log"

user_make -C "$source" dist DIST_DIR="$work/one" >"$work/dist.log" 2>&1 || fail "make dist failed"
(umask 077 && TZ=Pacific/Chatham user_make -C "$source" dist DIST_DIR="$work/two") >>"$work/dist.log" 2>&1 ||
    fail "the second make dist failed"
version=$(git -C "$source" show HEAD:CMakeLists.txt | sed -n 's/^project(pipstorm VERSION \([0-9.]*\) .*/\1/p')
name=pipstorm-$version
for file in "$name.tar.gz" "$name.tar.gz.sha256"; do
    [ -f "$work/one/$file" ] || fail "make dist wrote no $file: $(ls "$work/one")"
    cmp "$work/one/$file" "$work/two/$file" || fail "two runs give two different $file"
done
(cd "$work/one" && sha256sum --check --strict "$name.tar.gz.sha256" >/dev/null) ||
    fail "the checksum does not match: $(cat "$work/one/$name.tar.gz.sha256")"

git -C "$source" ls-tree -r --name-only HEAD >"$work/committed"
/usr/bin/python3 - "$work/one/$name.tar.gz" "$name" "$(git -C "$source" log -1 --format=%ct)" \
    "$work/committed" >"$work/members" 2>&1 <<'PY' || fail "the tarball's members: $(cat "$work/members")"
import gzip, sys, tarfile
path, name, when, committed = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
header = open(path, "rb").read(10)
assert header[3] & 0x08 == 0, "the gzip header names a file"
assert header[4:8] == b"\0\0\0\0", "the gzip header has a time"
files = []
for m in tarfile.open(path).getmembers():
    if m.type == tarfile.XGLTYPE:
        continue
    assert m.name == name or m.name.startswith(name + "/"), f"{m.name} outside {name}/"
    assert (m.uid, m.gid) == (0, 0), f"{m.name} owned by {m.uid}:{m.gid}"
    assert m.mtime == when, f"{m.name} has time {m.mtime}, not the commit's {when}"
    if m.isdir():
        assert m.mode == 0o755, f"{m.name} mode {m.mode:o}"
    else:
        assert m.mode in (0o644, 0o755), f"{m.name} mode {m.mode:o}"
        files.append(m.name[len(name) + 1:])
want = open(committed).read().split("\n")[:-1]
assert files == want, "not the committed files in git's order: " + " ".join(
    sorted(set(files) ^ set(want)) or ["(order)"])
PY

mkdir -p "$work/unpacked"
tar -xzf "$work/one/$name.tar.gz" -C "$work/unpacked" || fail "cannot unpack the tarball"
tree="$work/unpacked/$name"
git -C "$tree" rev-parse --git-dir >/dev/null 2>&1 && fail "the unpacked tarball is inside a git checkout"
offline=(unshare --net)
if ! "${offline[@]}" true 2>/dev/null; then
    echo "tarball_test: cannot take the network away here (unshare --net); building with it"
    offline=()
fi
# The commands of docs/PACKAGING.md, with all the cores.
jobs=$(nproc)
(cd "$tree" && env -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR "${offline[@]}" sh -c \
    "cmake -S . -B b && cmake --build b --parallel $jobs") >"$work/build.log" 2>&1 ||
    fail "the plain build of the tarball failed"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$tree/b/CMakeCache.txt" || fail "the plain build is no release build"
[ -x "$tree/b/pipstorm" ] || fail "the plain build made no game"
echo "tarball test passed: $name.tar.gz"
