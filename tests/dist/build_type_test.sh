#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The source configured as a packager does, with plain cmake: with no build
# type it is a release build (optimised, without assertions), a type asked
# for stays, and SDL is found by pkg-config, or by CMake's own search where
# pkg-config cannot find it.
# Usage: build_type_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
source=$1

# configure NAME CMAKE_ARGUMENT...: a fresh build tree $work/NAME, with no
# build type or generator from the environment.
configure() {
    local name=$1
    shift
    env -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR -u CMAKE_CONFIGURATION_TYPES \
        cmake -S "$source" -B "$work/$name" "$@" >"$work/$name.log" 2>&1 ||
        fail "cmake $*: $(tail -n 20 "$work/$name.log")"
}
cached() {
    sed -n "s/^$2:[A-Z]*=//p" "$work/$1/CMakeCache.txt"
}
# The flags the game's main.cpp is compiled with.
main_flags() {
    /usr/bin/python3 -c 'import json, sys
for e in json.load(open(sys.argv[1])):
    if e["file"].endswith("/app/main.cpp"):
        print(e["command"])' "$work/$1/compile_commands.json"
}

configure plain
[ "$(cached plain CMAKE_BUILD_TYPE)" = Release ] || fail "no type gives '$(cached plain CMAKE_BUILD_TYPE)'"
flags=$(main_flags plain)
[[ " $flags " == *" -O3 "* && " $flags " == *" -DNDEBUG "* ]] || fail "not optimised: $flags"
grep -q '^-- SDL 1\.2\.[0-9]* found by pkg-config$' "$work/plain.log" ||
    fail "SDL not found by pkg-config: $(grep SDL "$work/plain.log")"

configure debug -DCMAKE_BUILD_TYPE=Debug
[ "$(cached debug CMAKE_BUILD_TYPE)" = Debug ] || fail "Debug gives '$(cached debug CMAKE_BUILD_TYPE)'"
flags=$(main_flags debug)
[[ " $flags " == *" -g "* && " $flags " != *" -O"[1-3s]" "* ]] || fail "not a debug build: $flags"

configure none -DCMAKE_BUILD_TYPE=None
[ "$(cached none CMAKE_BUILD_TYPE)" = None ] || fail "None gives '$(cached none CMAKE_BUILD_TYPE)'"

configure module -DPKG_CONFIG_EXECUTABLE=/bin/false
grep -q "^-- SDL 1\.2\.[0-9]* found by CMake's FindSDL$" "$work/module.log" ||
    fail "SDL not found without pkg-config: $(grep SDL "$work/module.log")"
echo "build type test passed"
