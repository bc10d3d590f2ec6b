#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# clang-tidy with the project's .clang-tidy over the given sources, one process
# per core; every finding is an error. Usage: clang_tidy.sh BUILD_DIR SOURCE...
# BUILD_DIR holds the compile_commands.json that CMake exports.
set -u
build=$1
shift
# Drop clang's per-file count of the warnings it suppressed outside our code.
printf '%s\0' "$@" | xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
    grep -v '^[0-9]* warnings\? generated\.$'
exit "${PIPESTATUS[1]}"
