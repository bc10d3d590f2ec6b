#!/usr/bin/env bash
# The launcher, in a folder of its own beside a stand-in game that reports how
# it was started: it sets both scaling settings only when the user has set
# neither, keeps whatever the user set, and starts the game beside it by an
# absolute path however it was itself called.
# Usage: launcher_test.sh LAUNCHER
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"

bin="$work/my games/bin"
mkdir -p "$bin"
cp "$1" "$bin/pipstorm-launcher"
cat >"$bin/pipstorm" <<'STUB'
#!/bin/sh
printf '%s|%s|%s\n' "$0" "${SDL12COMPAT_WINDOW_SCALING-unset}" "${SDL12COMPAT_SCALE_METHOD-unset}"
STUB
chmod +x "$bin/pipstorm"

# What the user set (env arguments), and what the game must see: scaling|method;
# a setting set to nothing is still set.
cases=(
    "|3|nearest"
    "SDL12COMPAT_WINDOW_SCALING=2|2|unset"
    "SDL12COMPAT_SCALE_METHOD=linear|unset|linear"
    "SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=linear|1|linear"
    "SDL12COMPAT_WINDOW_SCALING=||unset"
)
for c in "${cases[@]}"; do
    set=${c%%|*}
    want=${c#*|}
    # shellcheck disable=SC2086
    got=$(env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD $set "$bin/pipstorm-launcher")
    [ "$got" = "$bin/pipstorm|$want" ] || fail "with '$set' set the game got '$got', not '$bin/pipstorm|$want'"
done

# Called by a relative path from elsewhere, and found on the PATH.
got=$(cd "$work" && env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD "./my games/bin/pipstorm-launcher")
[ "$got" = "$bin/pipstorm|3|nearest" ] || fail "called by a relative path: '$got'"
got=$(cd / && env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD PATH="$bin:$PATH" pipstorm-launcher)
[ "$got" = "$bin/pipstorm|3|nearest" ] || fail "found on the PATH: '$got'"
echo "launcher test passed"
