// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "dice/clock.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "replay/loop_state.h"

// The parts of a frame that need no SDL; the front end around them locks,
// presents and sets the caption.

// Whether the sprite sheet and its mask are set up (once, by the first frame
// of the program that draws or steps).
bool sheetReady();
// The set-up of the sprite sheet and its mask; once only.
void setUpSheet();
// The rules' step of one frame: first the sheet if it is not set up, and on
// the loop's very first frame the first game, then the game's step.
void stepWithSetUp(Game& game, LoopState& loop, Clock& clock);
// Binds screenView to the pixels, clears them and draws the game's scene.
void drawFrameInto(const FramePixels& target, const Game& game);
