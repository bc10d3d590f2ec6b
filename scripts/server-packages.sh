#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Installs the leaderboard server's npm packages (server/package.json, at the
# versions server/package-lock.json pins) into DIR/node_modules, with npm ci
# and npm's cache in DIR too, and only when that lock has changed since the
# last install: nothing goes into the checkout or the home folder. The server,
# its workers and its tests then run with NODE_PATH=DIR/node_modules.
# Usage: scripts/server-packages.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
stamp=$dir/node_modules/.installed-from-lock
want=$(sha256sum "$root/server/package-lock.json" | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "server-packages: npm is missing: install Debian's npm package" >&2
    exit 1
fi
cp "$root/server/package.json" "$root/server/package-lock.json" "$dir/"
npm ci --prefix "$dir" --cache "$dir/npm-cache" --no-audit --no-fund --ignore-scripts \
    --loglevel=error
echo "$want" >"$stamp"
