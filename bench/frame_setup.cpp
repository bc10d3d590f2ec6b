// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/frame_setup.h"

#include <cstdint>

#include "app/desktop/desktop_frame.h"
#include "app/frame_step.h"
#include "app/video.h"
#include "bench/busy_board.h"

void BenchGame::put(const Game& board) {
    game = board;
    clock.ms = static_cast<std::uint32_t>(board.gameNow);
}

void stepAndDrawFrame(BenchGame& bench) {
    stepWithSetUp(bench.game, bench.loop, bench.clock);
    drawFrameInto(windowPixels(), bench.game);
}

Game setUpGameFrame(SDL_Surface* surface, BenchGame& bench) {
    videoSurface = surface;
    stepAndDrawFrame(bench); // the first frame: sheet, mask and a game
    const Game board = busyBoard();
    bench.put(board);
    drawFrameInto(windowPixels(), bench.game); // screenView bound and the busy board drawn
    return board;
}
