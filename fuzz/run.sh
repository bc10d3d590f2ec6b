#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Runs the fuzz target over the committed seeds and what it makes of them.
#   run.sh check FUZZER BUILD_DIR            the seeds and a fixed set of generated
#                                            inputs, the same on every run (make test)
#   run.sh fuzz FUZZER BUILD_DIR SECONDS JOBS  fuzz that long on JOBS processes, the
#                                            corpus kept in BUILD_DIR/corpus (make fuzz)
# A failing input is written to BUILD_DIR as crash-<hash>; replay it with
# FUZZER FILE.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=$1
fuzzer=$(realpath "$2")
mkdir -p "$3"
build=$(realpath "$3")

# Inputs of up to 1024 actions: long enough for several whole games.
common=(-max_len=1024 -timeout=20 -dict="$here/pipstorm.dict" -print_final_stats=1)

case "$mode" in
check)
    # Fixed seed and number of runs, from an empty scratch corpus: new inputs
    # land there, never among the committed seeds. The fuzzer also learns from
    # the values the game compares, pointers among them, so the same inputs
    # come out only where addresses do not change from run to run.
    work="$build/check"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cd "$work"
    fixed=(setarch "$(uname -m)" -R)
    if ! "${fixed[@]}" true 2>/dev/null; then
        echo "run.sh: cannot turn off address randomisation here; the generated inputs may differ between runs" >&2
        fixed=()
    fi
    exec "${fixed[@]}" "$fuzzer" "${common[@]}" -seed=1 -runs=8000 -artifact_prefix="$build/" \
        "$work/corpus" "$here/seeds"
    ;;
fuzz)
    seconds=$4
    jobs=$5
    mkdir -p "$build/corpus"
    cd "$build"
    exec "$fuzzer" "${common[@]}" -fork="$jobs" -max_total_time="$seconds" \
        -artifact_prefix="$build/" "$build/corpus" "$here/seeds"
    ;;
*)
    echo "run.sh: unknown mode '$mode' (check or fuzz)" >&2
    exit 2
    ;;
esac
