// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The web edition's frame on the busy board, in the browser: one pass per
// animation frame draws the scene, widens it onto the canvas and shows it,
// as the game's own frame does after its step. After the warm-up, each
// part's time is kept for TIMED_FRAMES frames; then the medians are printed
// in microseconds and the loop stops. Built with Emscripten only, run by
// bench/web_bench.py.

#include <algorithm>
#include <cstdio>
#include <emscripten.h>
#include <vector>

#include "app/frame_step.h"
#include "app/video.h"
#include "app/web/web_frame.h"
#include "bench/busy_board.h"
#include "dice/game.h"

extern "C" void pageUseWholeFrames(); // web/page_calls.js

namespace {

Game board; // drawn every frame

constexpr int WARMUP_FRAMES = 60;
constexpr int TIMED_FRAMES = 600;

struct Times {
    std::vector<double> draw, widen, show, drawAndWiden;
};
Times times;
int frames = 0;

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void pass() {
    // emscripten_get_now is performance.now(), in milliseconds.
    const double t0 = emscripten_get_now();
    drawFrameInto(webScreenPixels(), board);
    const double t1 = emscripten_get_now();
    const bool locked = widenOntoCanvas();
    const double t2 = emscripten_get_now();
    if (locked) {
        showCanvas();
    }
    const double t3 = emscripten_get_now();
    if (++frames <= WARMUP_FRAMES) {
        return;
    }
    times.draw.push_back((t1 - t0) * 1000);
    times.widen.push_back((t2 - t1) * 1000);
    times.show.push_back((t3 - t2) * 1000);
    times.drawAndWiden.push_back((t2 - t0) * 1000);
    if (frames == WARMUP_FRAMES + TIMED_FRAMES) {
        std::printf("draw_us=%.2f\nwiden_us=%.2f\nshow_us=%.2f\ndraw_widen_us=%.2f\n",
                    medianOf(times.draw), medianOf(times.widen), medianOf(times.show),
                    medianOf(times.drawAndWiden));
        std::fflush(stdout);
        emscripten_cancel_main_loop();
    }
}

} // namespace

int main() {
    pageUseWholeFrames();
    if (!initVideo()) {
        return 1;
    }
    setUpSheet(); // the first frame's set-up of the sheet and its mask
    board = busyBoard();
    emscripten_set_main_loop(pass, 0, 1);
    return 0;
}
