#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make web in a copy of the checkout, with a Debian package's build flags in
# the environment as a distribution's build has them: the web build takes
# none of them (they are the host's, for native code), and builds.
# Usage: web_flags_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=release.sh
. "$(dirname "$0")/release.sh"
source=$1
shown="web.log"

copy="$work/pipstorm"
copy_checkout "$source" "$copy"
# Emscripten's system libraries, built once, need not be built again.
if [ -d "$source/build/emscripten-cache" ]; then
    mkdir -p "$copy/build"
    cp -a "$source/build/emscripten-cache" "$copy/build/"
fi
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
[[ "$CXXFLAGS" == *-fstack-protector-strong* && "$LDFLAGS" == *-z,relro* ]] ||
    fail "dpkg-buildflags gave no hardening flags: $CXXFLAGS / $LDFLAGS"
user_make -C "$copy" web >"$work/web.log" 2>&1 || fail "make web failed with the host's flags"
# The game's script and program are named by their hashes.
for file in index.html 'pipstorm.*.js' 'pipstorm.*.wasm'; do
    # shellcheck disable=SC2206 # the pattern expands to the file's name
    found=("$copy"/build/web/$file)
    [ -s "${found[0]}" ] || fail "make web wrote no $file"
done
flags=$(grep -hE '^CMAKE_(CXX_FLAGS|EXE_LINKER_FLAGS):' "$copy/build/web-build/CMakeCache.txt")
[[ "$flags" != *stack-protector* && "$flags" != *relro* && "$flags" != *FORTIFY* ]] ||
    fail "the web build took the host's flags: $flags"
echo "web flags test passed"
