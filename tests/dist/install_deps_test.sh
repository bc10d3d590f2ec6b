#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# scripts/install-deps.sh on made-up systems, a folder of stand-in commands as
# the whole PATH: dpkg-query, pkg-config and apt-get answer from lists the
# test writes, and apt-get logs what it is asked. It must ask for nothing that
# is here in some form (either SDL 1.2 development package, a pkg-config
# module, a command), ask with --no-remove for what is not, and without
# apt-get and dpkg pass silently when all is here.
# Usage: install_deps_test.sh INSTALL_DEPS
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
script=$1

# stub NAME COMMAND SCRIPT: a stand-in command on system NAME.
stub() {
    printf '#!/bin/sh\n%s\n' "$3" >"$work/$1/$2"
    chmod +x "$work/$1/$2"
}
# system NAME PART...: a fresh PATH folder with the basic tools the script
# runs, the build tools, and the stand-ins named (dpkg, apt, pkg-config); as
# root, so that the script needs no sudo.
system() {
    local name=$1 part tool
    shift
    mkdir -p "$work/$name"
    for tool in bash env grep mktemp rm tail cat; do
        ln -s "$(command -v "$tool")" "$work/$name/$tool"
    done
    for tool in cmake make g++; do stub "$name" "$tool" "exit 0"; done
    stub "$name" id "echo 0"
    : >"$work/$name.dpkg" && : >"$work/$name.modules" && : >"$work/$name.apt"
    for part in "$@"; do
        case "$part" in
        dpkg) stub "$name" dpkg-query "grep -qx \"\$3\" '$work/$name.dpkg' && echo 'install ok installed'" ;;
        apt) stub "$name" apt-get "echo \"\$*\" >>'$work/$name.apt'" ;;
        pkg-config) stub "$name" pkg-config "grep -qx \"\$2\" '$work/$name.modules'" ;;
        esac
    done
}
run() {
    PATH="$work/$1" "$script" "${@:2}" >"$work/$1.out" 2>&1
}

# Everything here, no package database and no apt-get: silent success.
system bare pkg-config
printf '%s\n' sdl zlib >"$work/bare.modules"
run bare build || fail "without apt-get and dpkg, all present: $(cat "$work/bare.out")"
[ ! -s "$work/bare.out" ] || fail "it complains with all present: $(cat "$work/bare.out")"

# The same without SDL's module: it names the package and fails.
printf '%s\n' zlib >"$work/bare.modules"
run bare build && fail "SDL missing without apt-get, yet success"
grep -q 'libsdl1.2-compat-dev' "$work/bare.out" || fail "the missing SDL is not named: $(cat "$work/bare.out")"

# Debian with the classic SDL 1.2 package and no pkg-config yet: SDL is not
# asked for, pkg-config and zlib are, without leave to remove anything.
system classic dpkg apt
printf '%s\n' libsdl1.2-dev >"$work/classic.dpkg"
run classic build || fail "with the classic SDL: $(cat "$work/classic.out")"
[ "$(cat "$work/classic.apt")" = "install -y --no-install-recommends --no-remove pkg-config zlib1g-dev" ] ||
    fail "apt-get was asked: $(cat "$work/classic.apt")"

# A build of SDL from source, seen by pkg-config alone, serves too.
system source dpkg apt pkg-config
printf '%s\n' sdl zlib >"$work/source.modules"
run source build || fail "with SDL from source: $(cat "$work/source.out")"
[ ! -s "$work/source.apt" ] || fail "apt-get was asked: $(cat "$work/source.apt")"
echo "install-deps test passed"
