#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Runs the fuzz targets over their seeds and what they make of them.
#   run.sh check FUZZER BUILD_DIR            one target over its seeds and a fixed set of
#                                            generated inputs, the same on every run (make test)
#   run.sh fuzz BUILD_DIR SECONDS JOBS FUZZER...  fuzz that long, the targets side by side
#                                            on JOBS processes between them, each target's
#                                            corpus kept in BUILD_DIR (make fuzz)
# The targets: pipstorm_fuzz, the game from its actions, seeded from fuzz/seeds/
# (corpus BUILD_DIR/corpus); replay_fuzz, replay records, seeded from version 1's
# links in tests/app/v1_links/ and the games that replay_seeds (beside the target)
# records (corpus BUILD_DIR/replay-corpus). A failing input is written to BUILD_DIR as
# crash-<hash> (replay-crash-<hash> for replay_fuzz); replay it with FUZZER FILE.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
common=(-timeout=20 -print_final_stats=1)

# For the target $1 built in the build folder $2: its options, seed folders,
# the prefix of its corpus and failing inputs, and what the check adds so that
# it makes the same inputs on every run, in the globals below.
settle() {
    local fuzzer=$1 build=$2
    case $(basename "$fuzzer") in
    pipstorm_fuzz)
        # Inputs of up to 1024 actions: long enough for several whole games.
        options=(-max_len=1024 -dict="$here/pipstorm.dict")
        seeds=("$here/seeds")
        prefix=
        repeatable=()
        ;;
    replay_fuzz)
        # A three-minute game's record at 144 Hz with a move every other pass is
        # about 17 KB; what a link carries inflates to 1 MiB at most.
        options=(-max_len=32768)
        rm -rf "$build/replay-seeds"
        mkdir -p "$build/replay-seeds"
        "$(dirname "$fuzzer")/replay_seeds" "$build/replay-seeds"
        seeds=("$build/replay-seeds" "$here/../tests/app/v1_links")
        prefix=replay-
        # Its readers compare pointers into the heap, whose addresses change
        # from run to run under the sanitizer's allocator whatever the
        # address randomisation: the check makes its inputs without the
        # values compared.
        repeatable=(-use_cmp=0)
        ;;
    *)
        echo "run.sh: no such fuzz target: $fuzzer" >&2
        exit 2
        ;;
    esac
}

case ${1-} in
check)
    fuzzer=$(realpath "$2")
    mkdir -p "$3"
    build=$(realpath "$3")
    settle "$fuzzer" "$build"
    # Fixed seed and number of runs, from an empty scratch corpus: new inputs
    # land there, never among the seeds. The fuzzer also learns from the
    # values the game compares, pointers among them, so the same inputs come
    # out only where addresses do not change from run to run.
    work="$build/${prefix}check"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cd "$work"
    fixed=(setarch "$(uname -m)" -R)
    if ! "${fixed[@]}" true 2>/dev/null; then
        echo "run.sh: cannot turn off address randomisation here; the generated inputs may differ between runs" >&2
        fixed=()
    fi
    exec "${fixed[@]}" "$fuzzer" "${common[@]}" "${options[@]}" "${repeatable[@]}" -seed=1 \
        -runs=8000 -artifact_prefix="$build/$prefix" "$work/corpus" "${seeds[@]}"
    ;;
fuzz)
    mkdir -p "$2"
    build=$(realpath "$2")
    seconds=$3
    jobs=$4
    shift 4
    # Each target's output, its lines marked with its name.
    pids=()
    for target in "$@"; do
        fuzzer=$(realpath "$target")
        settle "$fuzzer" "$build"
        share=$((jobs / $# > 0 ? jobs / $# : 1))
        mkdir -p "$build/${prefix}corpus"
        (cd "$build" && "$fuzzer" "${common[@]}" "${options[@]}" -fork="$share" \
            -max_total_time="$seconds" -artifact_prefix="$build/$prefix" \
            "$build/${prefix}corpus" "${seeds[@]}" 2>&1 |
            sed -u "s/^/$(basename "$fuzzer"): /") &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    exit $status
    ;;
*)
    echo "run.sh: unknown mode '${1-}' (check or fuzz)" >&2
    exit 2
    ;;
esac
