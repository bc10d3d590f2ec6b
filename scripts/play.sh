#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Starts the built game; warns first when there is no screen to show it on.
set -eu
game=$1
if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [ -z "${SDL_VIDEODRIVER-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY unset): the game may not start;" \
        "for a virtual screen use 'xvfb-run make play', and end it with Escape or Ctrl-C."
fi
exec "$game"
