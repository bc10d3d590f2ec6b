// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The web edition's own work for one frame on the busy board, timed the same
// way natively and in the browser, for make bench's web/native ratio: the
// scene drawn into the game's 16-bit screen and widened into RGBA pixels in
// plain memory, FRAMES_PER_BATCH frames back to back per batch, each batch
// timed by std::chrono::steady_clock (performance.now() in the browser,
// whose coarse steps are then a small part of a batch). Built natively and
// with Emscripten from this one file; bench/web_bench.py runs both in turn.
// Prints "frame_us MEDIAN" and "fastest_us MIN", per frame over the batches.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/frame_step.h"
#include "app/web/web_frame.h"
#include "bench/busy_board.h"
#include "dice/game.h"
#include "render/image_view.h"
#include "render/rgba_expand.h"
#include "render/window_size.h"

namespace {

Game board; // drawn every frame

constexpr int FRAMES_PER_BATCH = 200;
constexpr int WARMUP_BATCHES = 2;
constexpr int BATCHES = 25;

std::array<std::uint32_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> canvasPixels{};

double batchUs() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES_PER_BATCH; ++i) {
        drawFrameInto(webScreenPixels(), board);
        expandToRgba(screenView, canvasPixels.data(), WINDOW_WIDTH);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / FRAMES_PER_BATCH;
}

} // namespace

int main() {
    setUpSheet(); // the first frame's set-up of the sheet and its mask
    board = busyBoard();
    for (int i = 0; i < WARMUP_BATCHES; ++i) {
        batchUs();
    }
    std::vector<double> times;
    for (int i = 0; i < BATCHES; ++i) {
        times.push_back(batchUs());
    }
    std::sort(times.begin(), times.end());
    // A pixel of the result, so that no compiler can leave the work out.
    std::printf("frame_us %.2f\nfastest_us %.2f\npixel %u\n", times[BATCHES / 2], times.front(),
                static_cast<unsigned>(canvasPixels[canvasPixels.size() / 2]));
    std::fflush(stdout);
    return 0;
}
