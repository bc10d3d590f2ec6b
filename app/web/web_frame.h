// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

#include "app/frame.h"

// The web edition's frame target. The canvas surface that Emscripten's SDL
// gives is 32-bit whatever depth was asked for, so the game draws into a
// 16-bit screen of its own, exactly as on the desktop, and presenting widens
// that screen onto the canvas.
extern const FrameTarget WEB_FRAME;

// The game's own 340 x 200 screen.
FramePixels webScreenPixels();
// Locks the canvas surface and widens screenView into it; false when the
// lock failed and nothing was written.
bool widenOntoCanvas();
// Unlocks the canvas surface, which copies it onto the canvas, and flips.
void showCanvas();
