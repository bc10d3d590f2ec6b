#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Installs the tools that SOURCE's package.json names, at the versions its
# package-lock.json pins, into DEST/node_modules with npm ci, and only when
# that lock has changed since the last install there. DEST is a folder of a
# build tree: npm's cache goes there too, so that nothing is written to the
# source tree or to the home folder. The page's check tools are the
# checkout's own (tests/CMakeLists.txt), the benchmarks' are bench/'s.
# Usage: scripts/node-tools.sh SOURCE DEST
set -euo pipefail
source=$1
dest=$2
mkdir -p "$dest"
stamp=$dest/node_modules/.installed-from-lock
want=$(sha256sum "$source/package-lock.json" | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "node-tools: npm is missing: install Debian's npm package" >&2
    exit 1
fi
cp "$source/package.json" "$source/package-lock.json" "$dest/"
npm ci --prefix "$dest" --cache "$dest/npm-cache" --no-update-notifier --no-audit --no-fund \
    --ignore-scripts --loglevel=error
echo "$want" >"$stamp"
