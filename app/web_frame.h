// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

// The web edition's frame. The canvas surface that Emscripten's SDL gives is
// 32-bit whatever depth was asked for, so the game draws into a 16-bit screen
// of its own, exactly as on the desktop, and the frame ends by widening that
// screen onto the canvas.

// Binds screenView to the 16-bit screen, clears it and draws the scene.
void drawWebFrame();
// Locks the canvas surface and widens screenView into it; false when the
// lock failed and nothing was written.
bool widenOntoCanvas();
// Unlocks the canvas surface, which copies it onto the canvas, and flips.
void showCanvas();
// Both: the frame's pixels onto the page.
void presentWebFrame();
// One whole frame: game step, drawing, caption, present.
void runWebFrame();
