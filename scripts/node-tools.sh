#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Installs the page's check tools (package.json, at the versions
# package-lock.json pins) into node_modules/ of the checkout, with npm ci, and
# only when that lock has changed since the last install; or those of DIR
# (bench/ has the benchmarks' own) into DIR/node_modules/.
# Usage: scripts/node-tools.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
cd "${1:-.}"
stamp=node_modules/.installed-from-lock
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "node-tools: npm is missing: install Debian's npm package" >&2
    exit 1
fi
npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
echo "$want" >"$stamp"
