// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

// The web edition's frame. The canvas surface that Emscripten's SDL gives is
// 32-bit whatever depth was asked for, so the game draws into a 16-bit screen
// of its own, exactly as on the desktop, and the frame ends by widening that
// screen onto the canvas.

// Binds screenView to the 16-bit screen, clears it and draws the scene.
void drawWebFrame();
// Widens screenView onto the canvas surface and shows it.
void presentWebFrame();
// One whole frame: game step, drawing, caption, present.
void runWebFrame();
