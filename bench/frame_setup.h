// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

#include "bench/busy_board.h"

// The game as its frame leaves it, drawing into `surface`: the first frame
// run (sheet bound, mask built), then the busy board with the frame timers
// at rest, saved in `board`. Needs the fake clock.
void setUpGameFrame(SDL_Surface* surface, BoardSnapshot& board);

// The game step and drawing of one frame into the window surface, as the
// desktop's frame does between its lock and its caption.
void stepAndDrawFrame();

// The frame timers at rest for the board as it stands: nothing is due to spawn
// for the next second of game time.
void resetFrameTimers();
