// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

#include "tests/support/game_state.h"

// The game as its frame leaves it, drawing into `surface`: the first frame
// run (sheet bound, mask built), then the busy board, saved in `board`.
// Needs the fake clock.
void setUpGameFrame(SDL_Surface* surface, GameSnapshot& board);

// The game step and drawing of one frame into the window surface, as the
// desktop's frame does between its lock and its caption.
void stepAndDrawFrame();
