#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# What a visitor downloads of the game, its page, stylesheet, scripts and
# program (HTML, CSS, JS, wasm), gzipped, stays within 60 KiB.
# Usage: page_size.sh WEB_DIR
set -u
shopt -s nullglob
limit=$((60 * 1024))
files=("$1"/*.html "$1"/*.css "$1"/*.js "$1"/*.wasm)
[ -f "$1/sw.js" ] || { echo "FAIL: no $1/sw.js: build the web edition first (make web)"; exit 1; }
total=0
for file in "${files[@]}"; do
    total=$((total + $(gzip -9c "$file" | wc -c)))
done
echo "the game's ${#files[@]} files: $total bytes gzipped, of $limit"
if [ "$total" -gt "$limit" ]; then
    echo "FAIL: over by $((total - limit)) bytes; the largest:"
    for file in "${files[@]}"; do
        echo "$(gzip -9c "$file" | wc -c) $(basename "$file")"
    done | sort -rn | head -n 5
    exit 1
fi
