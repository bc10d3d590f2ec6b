#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The launcher, in a folder of its own beside a stand-in game that reports how
# it was started: it sets both scaling settings only when the user has set
# neither, and the wait for the display only when the user has set neither of
# its two settings; keeps whatever the user set; refuses a scaling that is no
# number from 1 to 16; and starts the game beside it by an absolute path
# however it was itself called.
# Usage: launcher_test.sh LAUNCHER
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"

bin="$work/my games/bin"
mkdir -p "$bin"
cp "$1" "$bin/pipstorm-launcher"
cat >"$bin/pipstorm" <<'STUB'
#!/bin/sh
printf '%s|%s|%s|%s\n' "$0" "${SDL12COMPAT_WINDOW_SCALING-unset}" "${SDL12COMPAT_SCALE_METHOD-unset}" \
    "${SDL12COMPAT_SYNC_TO_VBLANK-unset}"
STUB
chmod +x "$bin/pipstorm"

# The launcher with none of the user's settings but those given.
launch() {
    env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD -u SDL12COMPAT_SYNC_TO_VBLANK \
        -u SDL_RENDER_VSYNC "$@"
}

# What the user set (env arguments), and what the game must see:
# scaling|method|sync; a setting set to nothing is still set.
cases=(
    "|3|nearest|1"
    "SDL12COMPAT_WINDOW_SCALING=2|2|unset|1"
    "SDL12COMPAT_SCALE_METHOD=linear|unset|linear|1"
    "SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=linear|1|linear|1"
    "SDL12COMPAT_WINDOW_SCALING=||unset|1"
    "SDL12COMPAT_WINDOW_SCALING=2.5|2.5|unset|1"
    "SDL12COMPAT_WINDOW_SCALING=16|16|unset|1"
    "SDL12COMPAT_SYNC_TO_VBLANK=0|3|nearest|0"
    "SDL12COMPAT_SYNC_TO_VBLANK=|3|nearest|"
    "SDL_RENDER_VSYNC=0|3|nearest|unset"
    "SDL_RENDER_VSYNC=|3|nearest|unset"
)
for c in "${cases[@]}"; do
    set=${c%%|*}
    want=${c#*|}
    # shellcheck disable=SC2086
    got=$(launch $set "$bin/pipstorm-launcher")
    [ "$got" = "$bin/pipstorm|$want" ] || fail "with '$set' set the game got '$got', not '$bin/pipstorm|$want'"
done

# Scalings that are no plain number from 1 to 16: one line on stderr that
# names the setting and the range, exit status 2, and no game.
for scaling in inf nan 1e9 100 17 16.5 0 0.5 -1 +2 " 2" 2x abc 1.5.2 2. .5; do
    launch SDL12COMPAT_WINDOW_SCALING="$scaling" "$bin/pipstorm-launcher" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
        ! grep -q 'SDL12COMPAT_WINDOW_SCALING.* 1 to 16' "$work/err"; then
        fail "scaling '$scaling': status $status, out '$(cat "$work/out")', err '$(cat "$work/err")'"
    fi
done

# Called by a relative path from elsewhere, and found on the PATH.
got=$(cd "$work" && launch "./my games/bin/pipstorm-launcher")
[ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "called by a relative path: '$got'"
got=$(cd / && launch PATH="$bin:$PATH" pipstorm-launcher)
[ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "found on the PATH: '$got'"
echo "launcher test passed"
