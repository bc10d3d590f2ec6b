// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

#include "dice/game.h"
#include "replay/loop_state.h"
#include "tests/support/fake_clock.h"

// The game as the benchmarks' frames step it: its loop past the first frame
// and a clock they set.
struct BenchGame {
    Game game;
    LoopState loop;
    FakeClock clock;

    // Back to the board, the clock at its game time.
    void put(const Game& board);
};

// The game as its frame leaves it, drawing into `surface`: the first frame
// run (sheet bound, mask built), then the busy board, which it returns.
Game setUpGameFrame(SDL_Surface* surface, BenchGame& bench);

// The game step and drawing of one frame into the window surface, as the
// desktop's frame does between its lock and its caption.
void stepAndDrawFrame(BenchGame& bench);
