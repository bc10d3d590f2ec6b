#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# Serves the built web edition on 127.0.0.1 as a careful host does
# (scripts/page_server.py: compressed, under the strict policy, the hashed
# files cached for good), on PORT when that is set, else on a free port, and
# prints the address to open once the port is taken. A port that is busy or
# not a port ends it with one line saying so.
# Usage: scripts/play-web.sh WEB_DIR
set -eu
dir=$1
port=${PORT:-0}
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port > 65535)); then
    echo "PORT=$port is not a port: give a number from 1 to 65535, or leave PORT unset for a free one" >&2
    exit 2
fi
exec python3 -u "$(dirname "$0")/page_server.py" --play --port "$((10#$port))" "$dir"
