// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "app/frame_step.h"

// What differs between the front ends' frames: where the pixels live and how
// they reach the screen. Everything else of a frame is runFrame's, for both.
struct FrameTarget {
    // Before the step: this frame's pixels, or none (null pixels) when there
    // is nothing to draw into, such as a surface that cannot be locked.
    FramePixels (*lock)();
    // After the caption, and only when lock gave pixels: shows them.
    void (*present)();
};

// Builds the caption and sets it on the window.
void setCaption();

// One whole frame: the rules' step (with the very first frame's set-up),
// drawing, the caption, presenting. Without pixels the game and its caption
// still move on; only drawing and presenting are left out.
void runFrame(const FrameTarget& target);
