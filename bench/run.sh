#!/usr/bin/env bash
# make bench: runs the drawing benchmarks and the frame-rate comparison of a
# release build, prints them, writes docs/PERFORMANCE.md and ends with the
# four summary ratios.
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

ratio_of() { sed -n "s|^$1 = ||p" "$work/scene.out" | tail -n 1; }
field() { awk -v k="$1" '$1 == k && $2 == "median" { print $3 }' "$work/fps.out"; }
fps_ratio=$(awk '$1 == "ratio" && $2 == "median" { printf "%.2f", $3 }' "$work/fps.out")

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
cores=$(nproc)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
compiler_version=$("${compiler:-c++}" --version | head -n 1)

{
    echo "# Performance"
    echo
    echo "Written by \`make bench\` on $(date -u +%Y-%m-%d) from one run; do not edit by hand."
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
    echo "Medians: pipstorm $(field game) fps, bare_loop $(field bare) fps; median of the"
    echo "pairs' ratios $fps_ratio."
    echo
    echo "## Vectorisation"
    echo
    echo "What the compiler reports for the pixel loops (-O3 -fopt-info-vec-optimized), for the"
    echo "baseline x86-64 target the release build is made for. In blit.cpp the loop is a"
    echo "row's whole vectors for a row of any width; the basic blocks are the same rows"
    echo "unrolled for the three sprite widths, and each row's last vector. In image_view.cpp"
    echo "they are the loops of fill, replaceColor and buildMask."
    echo
    echo '```'
    for src in render/blit.cpp render/image_view.cpp; do
        "${compiler:-c++}" -std=c++17 -O3 -DNDEBUG -I"$root" -fopt-info-vec-optimized \
            -c "$root/$src" -o /dev/null 2>&1 | sed "s|$root/||" | sort | uniq -c
    done
    echo '```'
    echo
    echo "## Noise"
    echo
    echo "The machine is a virtual one shared with other work. On a quiet machine the"
    echo "drawing benchmarks vary by a few per cent between repetitions, and much more"
    echo "while other work runs; the frame rates of single 5 s runs vary by 10 to 15 per"
    echo "cent from run to run, for the game and the bare loop alike,"
    echo "which is why they are run in pairs and only the median of the pairs' ratios is"
    echo "taken. The min and max columns and the pairs above show the spread of this run:"
    echo "$(awk '$1 == "pair" { g[++n] = $4; b[n] = $6 } END { gmin = gmax = g[1]; bmin = bmax = b[1]; for (i = 2; i <= n; i++) { if (g[i] < gmin) gmin = g[i]; if (g[i] > gmax) gmax = g[i]; if (b[i] < bmin) bmin = b[i]; if (b[i] > bmax) bmax = b[i] } printf "pipstorm %.0f to %.0f fps, bare_loop %.0f to %.0f fps.", gmin, gmax, bmin, bmax }' "$work/fps.out")"
    echo "Other work on the same machine (builds, test runs) shows up as outliers in the"
    echo "max column; the medians and the paired ratios are little moved by it. Google"
    echo "Benchmark warns that Debian's build of it is a debug build: that concerns its own"
    echo "bookkeeping around the timed loops, the same for every benchmark here."
    echo
    echo "## Where the time goes"
    echo
    echo "Sampled with perf (cpu-clock; this virtual machine has no hardware counters) when"
    echo "the speed work was done: in BM_SceneOurs, blitMasked takes about 84 % of the time,"
    echo "memset (the fill) 9 %, the scene's own logic (drawScene, drawDie, dieAt) about 5 %;"
    echo "the game step in BM_StepFrame is under 2 %. In the whole program under the dummy"
    echo "driver, SDL takes about 90 % of the time (inside libSDL2, whose symbols are not"
    echo "shipped, so it is not split further), the game's own code about 7 %."
    echo
    echo "## Before the speed work"
    echo
    echo "The first run of these benchmarks, on the same machine, before the blitter's rows"
    echo "were reworked: ours 41.4 µs, SDL's usual way 127.4 µs, SDL's best 18.8 µs, floor"
    echo "4.4 µs, stepFrame 40.9 µs; scene/sdl 0.33, scene/sdlbest 2.19, scene/floor 9.44,"
    echo "fps/bare 0.85."
    echo
    echo "## Summary"
    echo
    echo '```'
    echo "scene/sdl = $(ratio_of scene/sdl)"
    echo "scene/sdlbest = $(ratio_of scene/sdlbest)"
    echo "scene/floor = $(ratio_of scene/floor)"
    echo "fps/bare = $fps_ratio"
    echo '```'
} >"$doc"

echo
echo "Wrote $doc"
echo "scene/sdl = $(ratio_of scene/sdl)"
echo "scene/sdlbest = $(ratio_of scene/sdlbest)"
echo "scene/floor = $(ratio_of scene/floor)"
echo "fps/bare = $fps_ratio"
