#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make dist: the release tarball of the last commit, pipstorm-VERSION.tar.gz,
# and its checksum file, pipstorm-VERSION.tar.gz.sha256 (for sha256sum -c), in
# OUT_DIR. Only what is committed goes in, below one folder pipstorm-VERSION/:
# every file with the commit's time, owned by user and group 0, modes 644 or
# 755, in git's sorted order, compressed without a name or a time, so that
# two runs give the same bytes. VERSION is the committed CMakeLists.txt's.
# Usage: scripts/make-dist.sh OUT_DIR
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
git=(git -C "$root")

version=$("${git[@]}" show HEAD:CMakeLists.txt | sed -n 's/^project(pipstorm VERSION \([0-9.]*\) .*/\1/p')
if [ -z "$version" ]; then
    echo "make-dist: no project version in the committed CMakeLists.txt" >&2
    exit 1
fi
name=pipstorm-$version
mkdir -p "$out"
tarball="$out/$name.tar.gz"
"${git[@]}" -c tar.umask=0022 archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$tarball.part"
mv "$tarball.part" "$tarball"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
if [ -n "$("${git[@]}" status --porcelain --untracked-files=no)" ]; then
    echo "make-dist: changes not committed are left out of the tarball" >&2
fi
echo "$tarball"
