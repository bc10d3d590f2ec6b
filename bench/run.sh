#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make bench: runs the drawing benchmarks and the frame-rate comparison of a
# release build and the web edition's frame in headless Chromium, prints them,
# writes docs/PERFORMANCE.md and ends with the five summary ratios.
# Usage: bench/run.sh BUILD_DIR
set -euo pipefail

build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
doc="$root/docs/PERFORMANCE.md"
repetitions=${PIPSTORM_BENCH_REPETITIONS:-15}
pairs=${PIPSTORM_FPS_PAIRS:-6}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One repetition of every benchmark after another, in a random order each
# round, so that a slow spell of the machine hits all of them alike.
"$build/bench/pipstorm_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    --pipstorm_report="$work/scene.md" | tee "$work/scene.out"

echo
echo "Frames per second under the dummy video driver, $pairs pairs of 5 s runs:"
"$root/bench/fps.sh" "$build/pipstorm" "$build/bench/bare_loop" "$pairs" 5 | tee "$work/fps.out"

echo
echo "The web edition's frame in headless Chromium:"
"$root/bench/web_bench.py" "$root/build/web-build/bench-site" | tee "$work/web.out"

echo
echo "Replay links of three-minute games, played by a scripted player:"
mkdir -p "$work/replays"
SDL_VIDEODRIVER=dummy "$build/bench/replay_sizes" "$work/replays" | tee "$work/replays.out"
# shellcheck disable=SC2046 # one record file a word, in the order they were played
node "$root/bench/replay_links.mjs" $(awk -v d="$work/replays" '$1 == "replay" { print d "/" $2 ".bin" }' \
    "$work/replays.out") | tee "$work/links.out"

ratio_of() { sed -n "s|^$1 = ||p" "$work/scene.out" | tail -n 1; }
median_of() { awk -v k="$1" '$1 == k && $2 == "median" { print $3 }' "$work/fps.out"; }
range_of() { awk -v k="$1" '$1 == k && $2 == "range" { printf "%.0f to %.0f", $3, $4 }' "$work/fps.out"; }
native_us() { awk -v k="$1" '$1 == "median_us" && $2 == k { print $3 }' "$work/scene.out" | tail -n 1; }
web_us() { awk -v v="$1" -v k="$2" '$1 == v && $2 == k { print $3 }' "$work/web.out"; }
web_ratio=$(awk -v w="$(web_us simd draw_widen_us)" -v n="$(native_us BM_WebFrame)" \
    'BEGIN { printf "%.2f", w / n }')
chromium=$(sed -n 's/^chromium //p' "$work/web.out")
gzipped() { gzip -9c "$1" | wc -c; }
web_total=0
for f in "$root"/build/web/*; do web_total=$((web_total + $(gzipped "$f"))); done
fps_ratio=$(awk '$1 == "ratio" && $2 == "median" { printf "%.2f", $3 }' "$work/fps.out")
summary="scene/sdl = $(ratio_of scene/sdl)
scene/sdlbest = $(ratio_of scene/sdlbest)
scene/floor = $(ratio_of scene/floor)
fps/bare = $fps_ratio
web/native = $web_ratio"

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
cores=$(nproc)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
compiler_version=$("${compiler:-c++}" --version | head -n 1)

# Only what this run measured goes here; what is written once by hand, and
# figures from earlier runs, live in docs/PERFORMANCE-NOTES.md.
{
    echo "# Performance"
    echo
    echo "Written by \`make bench\` on $(date -u +%Y-%m-%d) from one run; do not edit by hand."
    echo "Every figure below was measured in that run. How to read them, and figures from"
    echo "earlier runs, are in [PERFORMANCE-NOTES.md](PERFORMANCE-NOTES.md), written by hand."
    echo
    echo "- CPU: $cpu ($cores logical CPUs seen)"
    echo "- Compiler: $compiler_version, Release build (-O3 for the renderer)"
    echo "- SDL: sdl12-compat $(dpkg-query -W -f='${Version}' libsdl1.2-compat-dev 2>/dev/null || echo unknown)"
    echo
    cat "$work/scene.md"
    echo
    echo "## Whole program"
    echo
    echo "\`pipstorm\` against \`bare_loop\` (drains events, sets a caption and flips the same"
    echo "340 x 200 x 16 window), both under SDL_VIDEODRIVER=dummy, each ended after 5 s by"
    echo "SIGTERM and read from its own \"fps=\" line, run one after the other:"
    echo
    echo "| Pair | pipstorm fps | bare_loop fps | ratio |"
    echo "|---:|---:|---:|---:|"
    awk '$1 == "pair" { printf "| %s | %s | %s | %s |\n", $2, $4, $6, $8 }' "$work/fps.out"
    echo
    echo "Medians: pipstorm $(median_of game) fps, bare_loop $(median_of bare) fps; median of the"
    echo "pairs' ratios $fps_ratio. Spread: pipstorm $(range_of game) fps, bare_loop"
    echo "$(range_of bare) fps."
    echo
    echo "## Web edition"
    echo
    echo "The busy board in the web edition, in headless Chromium $chromium, one pass per"
    echo "animation frame: \`drawWebFrame\`, then \`widenOntoCanvas\` (\`expandToRgba\` into the"
    echo "canvas surface), then \`showCanvas\` (SDL's copy onto the canvas). Medians over 600"
    echo "frames after 60 of warm-up, read with"
    echo "performance.now() (5 µs steps: the page is served cross-origin isolated), beside the"
    echo "native figures of the same work from the table above:"
    echo
    echo "| Part | web, with SIMD (shipped) µs | web, without SIMD µs | native µs |"
    echo "|---|---:|---:|---:|"
    echo "| drawing | $(web_us simd draw_us) | $(web_us scalar draw_us) | $(native_us BM_SceneOurs) |"
    echo "| widening onto the canvas | $(web_us simd widen_us) | $(web_us scalar widen_us) | $(native_us BM_ExpandToRgba) |"
    echo "| drawing and widening | $(web_us simd draw_widen_us) | $(web_us scalar draw_widen_us) | $(native_us BM_WebFrame) |"
    echo "| SDL's copy onto the canvas | $(web_us simd show_us) | $(web_us scalar show_us) | - |"
    echo "| the whole pass, timed by the page | $(web_us simd pass_us) | $(web_us scalar pass_us) | - |"
    echo
    echo "Drawing and widening take $web_ratio times as long in the browser as natively. The"
    echo "game is built with WebAssembly SIMD (-msimd128) because of the middle column."
    echo
    echo "Size of build/web/, each file compressed with gzip -9:"
    echo
    echo "| File | bytes | gzipped bytes |"
    echo "|---|---:|---:|"
    for f in "$root"/build/web/*; do
        echo "| $(basename "$f") | $(stat -c %s "$f") | $(gzipped "$f") |"
    done
    echo "| all | | $web_total ($(awk -v b="$web_total" 'BEGIN { printf "%.1f", b / 1024 }') KiB) |"
    echo
    echo "## Replay links"
    echo
    echo "Three-minute games played through the web edition's loop and recorder"
    echo "(\`bench/replay_sizes.cpp\`) by a scripted player who presses an arrow at random"
    echo "moments (the mean time between presses below), on a clock that reads as the page's"
    echo "does: whole milliseconds of a display's frames, each read up to 0.5 ms late. Each"
    echo "record made into its link's text by the page's own module (\`web/replay_link.js\`):"
    echo "deflated, then base64url. The link is the page's address, \`#replay=\` and that text."
    echo
    echo "| Game | frames | moves | record bytes | deflated bytes | link text characters |"
    echo "|---|---:|---:|---:|---:|---:|"
    awk 'NR == FNR && $1 == "replay" { frames[$2] = $4; moves[$2] = $6; next }
         $1 == "link" { printf "| %s | %s | %s | %s | %s | %s |\n", $2, frames[$2], moves[$2], $4, $6, $8 }' \
        "$work/replays.out" "$work/links.out"
    echo
    echo "Mean time between presses: none when idle, 400 ms in ordinary play, 150 ms when busy."
    echo
    echo "## Vectorisation"
    echo
    echo "What the compiler reports for the pixel loops (-O3 -fopt-info-vec-optimized), for the"
    echo "baseline x86-64 target the release build is made for:"
    echo
    echo '```'
    for src in render/blit.cpp render/image_view.cpp; do
        "${compiler:-c++}" -std=c++17 -O3 -DNDEBUG -I"$root" -fopt-info-vec-optimized \
            -c "$root/$src" -o /dev/null 2>&1 | sed "s|$root/||" | sort | uniq -c
    done
    echo '```'
    echo
    echo "## Summary"
    echo
    echo '```'
    echo "$summary"
    echo '```'
} >"$doc"

echo
echo "Wrote $doc"
echo "$summary"
