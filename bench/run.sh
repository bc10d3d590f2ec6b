#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make bench: runs the drawing benchmarks and the frame-rate comparison of a
# release build, the web edition's frame in headless Chromium beside the same
# work natively, the web page's size, first frame and Lighthouse audit, and
# the leaderboard server's checks and board queries on loopback;
# prints them, writes docs/PERFORMANCE.md and ends with the summary.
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
echo "The web edition's frame in headless Chromium, and the same work natively:"
"$root/bench/web_bench.py" "$root/build/web-build/bench-site" "$build/bench/frame_batch" |
    tee "$work/web.out"

echo
echo "The web page: first frame and Lighthouse (mobile):"
"$root/scripts/node-tools.sh" "$root/bench" "$root/build/bench-tools"
"$root/bench/web_page.py" "$root/build/web" \
    --lighthouse "$root/build/bench-tools/node_modules/lighthouse/cli/index.js" | tee "$work/page.out"

echo
echo "Replay links of three-minute games, played by a scripted player:"
mkdir -p "$work/replays"
SDL_VIDEODRIVER=dummy "$build/bench/replay_sizes" "$work/replays" | tee "$work/replays.out"
# shellcheck disable=SC2046 # one record file a word, in the order they were played
node "$root/bench/replay_links.mjs" $(awk -v d="$work/replays" '$1 == "replay" { print d "/" $2 ".bin" }' \
    "$work/replays.out") | tee "$work/links.out"

echo
echo "The leaderboard's server on loopback: checked records, and board queries under load:"
"$root/scripts/server-packages.sh" "$root/build/bench-server"
NODE_PATH="$root/build/bench-server/node_modules" node "$root/bench/leaderboard.js" \
    "$root/build/web-build" | tee "$work/board.out"

ratio_of() { sed -n "s|^$1 = ||p" "$work/scene.out" | tail -n 1; }
median_of() { awk -v k="$1" '$1 == k && $2 == "median" { print $3 }' "$work/fps.out"; }
range_of() { awk -v k="$1" '$1 == k && $2 == "range" { printf "%.0f to %.0f", $3, $4 }' "$work/fps.out"; }
native_us() { awk -v k="$1" '$1 == "median_us" && $2 == k { print $3 }' "$work/scene.out" | tail -n 1; }
web_us() { awk -v v="$1" -v k="$2" '$1 == v && $2 == k { print $3 }' "$work/web.out"; }
web_ratio=$(awk '$1 == "fair" && $2 == "median" { printf "%.2f", $3 }' "$work/web.out")
chromium=$(sed -n 's/^chromium //p' "$work/web.out")
gzipped() { gzip -9c "$1" | wc -c; }
kib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }
# The game's files are what the first frame waits for; the icons and the
# manifest come after, the service worker once the game plays. The build's
# gzipped copies (name.gz) are what a host sends, not files of their own.
web_files=()
for f in "$root"/build/web/*; do
    case "$f" in *.gz) ;; *) web_files+=("$f") ;; esac
done
web_total=0
game_total=0
for f in "${web_files[@]}"; do
    web_total=$((web_total + $(gzipped "$f")))
    case "$f" in *.html | *.css | *.js | *.wasm) game_total=$((game_total + $(gzipped "$f"))) ;; esac
done
frame_of() { awk -v c="$1" '$1 == "first_frame" && $2 == c { print $3 " ms (" $4 " to " $5 ")" }' "$work/page.out"; }
page_line() { sed -n "s/^$1 //p" "$work/page.out"; }
limit_ms=$(page_line limit | cut -d' ' -f1)
limit_bytes=$(page_line limit | cut -d' ' -f2)
first_frame_ratio=$(page_line ratio)
requests=$(page_line requests | cut -d' ' -f1)
score_of() { awk -v c="$1" '$1 == "lighthouse" && $2 == c { print $3 }' "$work/page.out"; }
metric_of() { awk -v m="$1" '$1 == "metric" && $2 == m { print $3 }' "$work/page.out"; }
board_rate() { awk -v t="$1" '$1 == "checked" && $3 == t { print $'"$2"' }' "$work/board.out"; }
board_latency() { awk -v q="$1" -v k="$2" '$1 == "latency" && $2 == q { for (i = 3; i < NF; i += 2) if ($i == k) print $(i + 1) }' "$work/board.out"; }
fps_ratio=$(awk '$1 == "ratio" && $2 == "median" { printf "%.2f", $3 }' "$work/fps.out")
summary="scene/sdl = $(ratio_of scene/sdl)
scene/sdlbest = $(ratio_of scene/sdlbest)
scene/floor = $(ratio_of scene/floor)
fps/bare = $fps_ratio
web/native = $web_ratio
web game files = $(kib "$game_total") KiB gzipped
web first frame on slow 4G = $(awk '$1 == "first_frame" && $2 == "slow-4g" { print $3 }' "$work/page.out") ms, physical limit $limit_ms ms, ratio $first_frame_ratio, $requests requests
lighthouse = performance $(score_of performance), accessibility $(score_of accessibility), best practices $(score_of best-practices), SEO $(score_of seo)
leaderboard checks = $(board_rate 1 7) records/s on one worker thread, $(board_rate 2 5) on two
leaderboard top 50 p99 = $(board_latency top50 p99) ms with $(awk '$1 == "scores" { print $2 }' "$work/board.out") scores"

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
    echo "The game is built with WebAssembly SIMD (-msimd128) because of the middle column."
    echo "The figures above are per animation frame, each timed on its own, against Google"
    echo "Benchmark's natively; they say where the time goes, not how the two compare."
    echo
    echo "### Web against native, timed alike"
    echo
    echo "\`frame_batch\`, one source built natively and with Emscripten: the busy board drawn"
    echo "into the game's screen and widened into RGBA in plain memory, 200 frames back to back"
    echo "per batch, each batch timed by std::chrono::steady_clock (performance.now() in the"
    echo "page); the median of 25 batches, per frame. Native and web run one after the other:"
    echo
    echo "| Pair | native µs | web µs | web / native |"
    echo "|---:|---:|---:|---:|"
    awk '$1 == "pair" { printf "| %s | %s | %s | %s |\n", $2, $4, $6, $8 }' "$work/web.out"
    echo
    echo "The median of the pairs' ratios: the web frame takes **$web_ratio** times as long as the"
    echo "native one."
    echo
    echo "### The page"
    echo
    echo "Size of build/web/, each file compressed with gzip -9 (what a host sends: the build's"
    echo "gzipped copy beside each text file and the .wasm):"
    echo
    echo "| File | bytes | gzipped bytes |"
    echo "|---|---:|---:|"
    for f in "${web_files[@]}"; do
        echo "| $(basename "$f") | $(stat -c %s "$f") | $(gzipped "$f") |"
    done
    echo "| the game's files (HTML, CSS, JS, wasm) | | $game_total ($(kib "$game_total") KiB) |"
    echo "| all | | $web_total ($(kib "$web_total") KiB) |"
    echo
    echo "From the start of the navigation to the game's first frame (the page's"
    echo "\`pipstorm-first-frame\` mark), the folder served as \`make play-web\` serves it"
    echo "(\`scripts/page_server.py\`: HTTP/1.1, the build's gzipped copies, the strict"
    echo "Content-Security-Policy), a fresh profile each load; median (fastest to slowest) of 5:"
    echo
    echo "- on this machine as it is: $(frame_of local)"
    echo "- on slow 4G, applied by the DevTools protocol (150 ms a request, 1.6 Mbit/s down):"
    echo "  $(frame_of slow-4g)"
    echo "- the same with the CPU four times slower, as Lighthouse's slow 4G has it:"
    echo "  $(frame_of slow-4g-cpu4)"
    echo "- under Lighthouse with DevTools throttling, its own slow 4G for that method (562.5 ms"
    echo "  a request, 1.44 Mbit/s): $(frame_of lighthouse-devtools)"
    echo
    echo "On slow 4G the physical limit is two round trips (the page, then all that it names at"
    echo "once) and the $limit_bytes bytes the first frame needs as sent (the page, its script and"
    echo "stylesheet, the game's script and program, gzipped) at 1.6 Mbit/s: **$limit_ms ms**. The"
    echo "first frame's median takes **$first_frame_ratio** times that. It waited for $requests requests:"
    echo "$(page_line requests | cut -d' ' -f2- | sed 's/ /, /g'). Asked for before it but not waited"
    echo "for (still on the way when it came): $(page_line also_asked | sed 's/ /, /g')."
    echo
    echo "Lighthouse $(sed -n 's/^lighthouse_version //p' "$work/page.out") (bench/package-lock.json),"
    echo "mobile, simulated slow 4G, Debian's Chromium; the median of 5 runs:"
    echo
    echo "| Category | score |"
    echo "|---|---:|"
    for c in performance accessibility best-practices seo; do
        echo "| $c | $(score_of "$c") |"
    done
    echo
    echo "Metrics (medians): first contentful paint $(metric_of first-contentful-paint | cut -d. -f1) ms,"
    echo "largest contentful paint $(metric_of largest-contentful-paint | cut -d. -f1) ms, total"
    echo "blocking time $(metric_of total-blocking-time | cut -d. -f1) ms, cumulative layout shift"
    echo "$(metric_of cumulative-layout-shift), speed index $(metric_of speed-index | cut -d. -f1) ms."
    if grep -q '^short ' "$work/page.out"; then
        echo
        echo "Scored audits short of full marks in any run (category, audit, score):"
        echo
        sed -n 's/^short \(.*\)$/- \1/p' "$work/page.out" | sort | uniq -c |
            awk '{ n = $1; $1 = ""; print $0 " (" n " runs)" }' | sed 's/^ //'
    fi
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
    echo "## Leaderboard server"
    echo
    echo "The server (\`server/\`) and one worker as their own programs on loopback, on a"
    echo "PostgreSQL 15 cluster of the benchmark's own (Debian's defaults, durable commits)."
    echo "Checks: $(awk '$1 == "records" { print $2 }' "$work/board.out") records of three-minute games"
    echo "(\`tests/server/scripted_game.cpp\`, a press every 0.4 s at 60 Hz), each from its own"
    echo "attempt's seed, sent through the API while no worker runs; then a worker starts, and the"
    echo "time from its start-up to the last verdict kept gives the rate (the game re-run by the"
    echo "game's own checker, the queue, and each verdict's transaction):"
    echo
    echo "| Worker threads | records checked per second | per thread |"
    echo "|---:|---:|---:|"
    awk '$1 == "checked" { printf "| %s | %s | %s |\n", $3, $5, $7 }' "$work/board.out"
    echo
    echo "Board queries with $(awk '$1 == "scores" { print $2 " scores over " $4 }' "$work/board.out") days of the daily"
    echo "board, under autocannon (server/package-lock.json) from one address,"
    echo "$(awk '$1 == "load" { print $3 " connections for " $5 " s" }' "$work/board.out"); each request also counts"
    echo "against that address's rate limit in the database:"
    echo
    echo "| Request | p50 ms | p99 ms | requests per second |"
    echo "|---|---:|---:|---:|"
    echo "| a day's top 50 (\`GET /api/boards/daily/DAY\`) | $(board_latency top50 p50) | $(board_latency top50 p99) | $(board_latency top50 requests_per_second) |"
    echo "| an attempt's state and rank on a 100,000-score day (\`GET /api/attempts/ID\`) | $(board_latency rank p50) | $(board_latency rank p99) | $(board_latency rank requests_per_second) |"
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
