#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# Serves the built web edition on 127.0.0.1, on PORT when that is set, else on
# a free port; http.server prints the address to open as it starts.
# Usage: scripts/play-web.sh WEB_DIR
set -eu
dir=$1
echo "Serving $dir; open the http:// address below in a browser, Ctrl-C stops the server."
exec python3 -u -m http.server --bind 127.0.0.1 --directory "$dir" "${PORT:-0}"
