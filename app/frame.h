// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "dice/clock.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "replay/loop_state.h"

// What differs between the front ends' frames: where the pixels live, how
// they reach the screen, and where the caption goes. Everything else of a
// frame is runFrame's, for both.
struct FrameTarget {
    // Before the step: this frame's pixels, or none (null pixels) when there
    // is nothing to draw into, such as a surface that cannot be locked.
    FramePixels (*lock)();
    // After the caption, and only when lock gave pixels: shows them.
    void (*present)();
    // Shows the caption; null for frames nobody sees (a replay checked
    // unseen), which build none.
    void (*showCaption)(const char* caption);
};

// One whole frame: the rules' step (with the very first frame's set-up),
// drawing, the caption, presenting. Without pixels the game and its caption
// still move on; only drawing and presenting are left out.
void runFrame(Game& game, LoopState& loop, const FrameTarget& target, Clock& clock);
