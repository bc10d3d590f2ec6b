#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The source configured as a packager does, with plain cmake: with no build
# type it is a release build (optimised, without assertions), a type asked
# for stays, and SDL is found by pkg-config, or by CMake's own search where
# pkg-config cannot find it. The flags a distribution's build puts in the
# environment are cleared for those cases, whatever ran this test (a Debian
# package's build sets them), and given on their own: the build takes them,
# CPPFLAGS too, after its own.
# Usage: build_type_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
source=$1

# configure NAME [VAR=VALUE...] CMAKE_ARGUMENT...: a fresh build tree
# $work/NAME, with no build type, generator or build flags from the
# environment but those given.
configure() {
    local name=$1 given=()
    shift
    while [[ $# -gt 0 && $1 == [A-Z]*=* ]]; do
        given+=("$1")
        shift
    done
    env -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR -u CMAKE_CONFIGURATION_TYPES \
        -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS "${given[@]}" \
        cmake -S "$source" -B "$work/$name" "$@" >"$work/$name.log" 2>&1 ||
        fail "cmake $*: $(tail -n 20 "$work/$name.log")"
}
cached() {
    sed -n "s/^$2:[A-Z]*=//p" "$work/$1/CMakeCache.txt"
}
# The flags the game program's main.cpp is compiled with.
main_flags() {
    /usr/bin/python3 -c 'import json, sys
for e in json.load(open(sys.argv[1])):
    if e["file"].endswith("/main.cpp") and " -o CMakeFiles/pipstorm.dir/" in e["command"]:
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

# A distribution's flags, as dpkg-buildflags gives them, and marks to find.
configure flags CXXFLAGS="-g -O2 -DPIPSTORM_CXX_MARK" CPPFLAGS="-DPIPSTORM_CPP_MARK" \
    LDFLAGS="-Wl,-z,relro" -DCMAKE_BUILD_TYPE=None
flags=$(main_flags flags)
[[ " $flags " == *" -g -O2 -DPIPSTORM_CXX_MARK "*" -DPIPSTORM_CPP_MARK "* ]] ||
    fail "the environment's CXXFLAGS and CPPFLAGS are not taken: $flags"
grep -q '^CMAKE_EXE_LINKER_FLAGS:STRING=-Wl,-z,relro$' "$work/flags/CMakeCache.txt" ||
    fail "LDFLAGS not taken: $(grep '^CMAKE_EXE_LINKER_FLAGS:' "$work/flags/CMakeCache.txt")"

configure module -DPKG_CONFIG_EXECUTABLE=/bin/false
grep -q "^-- SDL 1\.2\.[0-9]* found by CMake's FindSDL$" "$work/module.log" ||
    fail "SDL not found without pkg-config: $(grep SDL "$work/module.log")"
echo "build type test passed"
