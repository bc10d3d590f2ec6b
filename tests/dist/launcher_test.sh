#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The launcher, in a folder of its own beside a stand-in game that reports how
# it was started: it sets both scaling settings only when the user has set
# neither, and the wait for the display only when the user has set neither of
# its two settings; keeps whatever the user set; refuses a scaling that is no
# number from 1 to 16 and a wait that is neither 0 nor 1; and starts the game
# beside its own file by an absolute path however it was itself called: by a
# relative path, on the PATH, or through links, with or without readlink -f.
# -h, --help, -V and --version answer without a display or the game; any other
# argument is refused with one line of usage; control characters of what it
# refuses are named back as '?'. With its standard streams closed or full it
# still starts the game.
# Usage: launcher_test.sh LAUNCHER VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
launcher=$1
version=$2
usage="usage: pipstorm [-h | --help | -V | --version]"

bin="$work/my games/bin"
mkdir -p "$bin"
cp "$launcher" "$bin/pipstorm-launcher"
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

# refused WHAT MESSAGE COMMAND...: COMMAND ends with exit status 2, nothing
# on stdout and one line on stderr that matches MESSAGE (grep): no game.
refused() {
    local what=$1 message=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
        ! grep -q -- "$message" "$work/err"; then
        fail "$what: status $status, out '$(cat "$work/out")', err '$(cat "$work/err")'"
    fi
}

# Scalings that are no plain number from 1 to 16, named with the range; and a
# wait for the display that is neither 0 nor 1, which the library would take
# for no wait, named with both values.
for scaling in inf nan 1e9 100 17 16.5 0 0.5 -1 +2 " 2" 2x abc 1.5.2 2. .5; do
    refused "scaling '$scaling'" 'SDL12COMPAT_WINDOW_SCALING.* 1 to 16' \
        launch SDL12COMPAT_WINDOW_SCALING="$scaling" "$bin/pipstorm-launcher"
done
for sync in "" bogus 2 yes true " 1" 01 -1; do
    refused "sync '$sync'" "SDL12COMPAT_SYNC_TO_VBLANK must be 1 .* or 0 .*'$sync'" \
        launch SDL12COMPAT_SYNC_TO_VBLANK="$sync" "$bin/pipstorm-launcher"
done

# The two options, with no display and no game to start: status 0, the
# answer on stdout, nothing on stderr, the game not run.
options="$work/options"
mkdir -p "$options"
cp "$bin/pipstorm-launcher" "$options/"
for option in -V --version -h --help; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$options/pipstorm-launcher" "$option" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
        fail "$option: status $status, out '$(cat "$work/out")', err '$(cat "$work/err")'"
    fi
done
for option in -V --version; do
    env -u DISPLAY "$options/pipstorm-launcher" "$option" >"$work/out"
    [ "$(cat "$work/out")" = "pipstorm $version" ] || fail "$option says '$(cat "$work/out")'"
done
env -u DISPLAY "$options/pipstorm-launcher" -h >"$work/h"
env -u DISPLAY "$options/pipstorm-launcher" --help >"$work/out"
cmp -s "$work/h" "$work/out" || fail "-h and --help differ"
[ "$(head -n 1 "$work/out")" = "$usage" ] || fail "--help starts with '$(head -n 1 "$work/out")'"
for setting in SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD SDL12COMPAT_SYNC_TO_VBLANK "man pipstorm"; do
    grep -q "$setting" "$work/out" || fail "--help does not name $setting: $(cat "$work/out")"
done
# Anything else: one line naming the argument and the usage, status 2.
for arguments in -x -v -H -hV --bogus --versio game "" "--help --version" "-h -V" "--version x"; do
    # shellcheck disable=SC2086 # "" stays one empty argument, the pairs two
    if [ -z "$arguments" ]; then set -- ""; else set -- $arguments; fi
    refused "arguments '$arguments'" "^pipstorm: unknown argument '$1'; usage: pipstorm \[-h | --help | -V | --version\]$" \
        launch "$bin/pipstorm-launcher" "$@"
done

# Control characters of a refused value are shown as '?', backslashes as
# they are: nothing a terminal would act on reaches it. ARGUMENT|SHOWN each.
esc=$(printf '\033')
cases=(
    "${esc}[2J|?[2J"
    "a${esc}]0;title$(printf '\007')b|a?]0;title?b"
    "$(printf 'two\nlines')|two?lines"
    "$(printf 'tab\there\r')|tab?here?"
    '\033[2J \c|\033[2J \c'
)
for c in "${cases[@]}"; do
    argument=${c%|*}
    shown=${c##*|}
    refused "argument '$shown'" "" launch "$bin/pipstorm-launcher" "$argument"
    [ "$(cat "$work/err")" = "pipstorm: unknown argument '$shown'; $usage" ] ||
        fail "argument '$shown' is named as: $(cat -v "$work/err")"
    refused "scaling '2$shown'" "" launch SDL12COMPAT_WINDOW_SCALING="2$argument" "$bin/pipstorm-launcher"
    [[ "$(cat "$work/err")" == *", not '2$shown'" ]] || fail "scaling '2$shown' is named as: $(cat -v "$work/err")"
done

# With its standard output, its error or both closed, or both on a full
# disk, the launcher still starts the game with its settings: no step of its
# choice may depend on whether a stream can be written. The stand-in game
# writes what it got beside itself. What the user set|what the game gets.
streams="$work/streams"
mkdir -p "$streams"
cp "$launcher" "$streams/pipstorm-launcher"
cat >"$streams/pipstorm" <<'STUB'
#!/bin/sh
printf '%s|%s|%s|%s\n' "$0" "${SDL12COMPAT_WINDOW_SCALING-unset}" "${SDL12COMPAT_SCALE_METHOD-unset}" \
    "${SDL12COMPAT_SYNC_TO_VBLANK-unset}" >"${0%/*}/started"
STUB
chmod +x "$streams/pipstorm"
for redirect in ">&-" "2>&-" ">&- 2>&-" ">/dev/full 2>/dev/full"; do
    for c in "|3|nearest|1" "SDL12COMPAT_WINDOW_SCALING=2.5|2.5|unset|1"; do
        set=${c%%|*}
        rm -f "$streams/started"
        # shellcheck disable=SC2086 # no setting, or one
        (
            eval "exec $redirect"
            launch $set "$streams/pipstorm-launcher"
        )
        status=$?
        got=$(cat "$streams/started" 2>/dev/null)
        if [ "$status" -ne 0 ] || [ "$got" != "$streams/pipstorm|${c#*|}" ]; then
            fail "with $redirect and '$set': status $status, the game got '$got'"
        fi
    done
done

# Called by a relative path from elsewhere, and found on the PATH.
got=$(cd "$work" && launch "./my games/bin/pipstorm-launcher")
[ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "called by a relative path: '$got'"
got=$(cd / && launch PATH="$bin:$PATH" pipstorm-launcher)
[ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "found on the PATH: '$got'"

# Through links: one in a folder of its own (~/bin), with a stand-in game
# beside it that must not run; a relative link to that link from a folder
# with no game at all; each called directly and found on the PATH. Then the
# same where readlink has no -f, and where there is no readlink at all.
links="$work/links"
mkdir -p "$links/home/bin" "$links/elsewhere"
ln -s "$bin/pipstorm-launcher" "$links/home/bin/pipstorm-launcher"
printf '#!/bin/sh\necho "the game beside the link"\n' >"$links/home/bin/pipstorm"
chmod +x "$links/home/bin/pipstorm"
ln -s ../home/bin/pipstorm-launcher "$links/elsewhere/pipstorm-launcher"
# Tools for the launcher with and without readlink; a readlink without -f.
mkdir -p "$links/no-f" "$links/no-readlink"
for tool in dirname ls sed; do
    ln -s "$(command -v "$tool")" "$links/no-f/$tool"
    ln -s "$(command -v "$tool")" "$links/no-readlink/$tool"
done
printf '#!/bin/sh\n[ "$1" = -f ] && { echo "readlink: illegal option -- f" >&2; exit 1; }\nexec %s "$@"\n' \
    "$(command -v readlink)" >"$links/no-f/readlink"
chmod +x "$links/no-f/readlink"
for tools in "$PATH" "$links/no-f" "$links/no-readlink"; do
    for link in "$links/home/bin/pipstorm-launcher" "$links/elsewhere/pipstorm-launcher"; do
        got=$(launch PATH="$tools" "$link" 2>&1)
        [ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "through $link with PATH=$tools: '$got'"
        got=$(cd / && launch PATH="${link%/*}:$tools" pipstorm-launcher 2>&1)
        [ "$got" = "$bin/pipstorm|3|nearest|1" ] || fail "on the PATH through $link with $tools: '$got'"
    done
done
echo "launcher test passed"
