// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include <SDL.h>

// Lock or unlock when SDL requires it; lockIfNeeded says whether the pixels
// may be written.
bool lockIfNeeded(SDL_Surface* surface);
void unlockIfNeeded(SDL_Surface* surface);

// drawFrameInto the pixels of videoSurface.
void drawFrame();
// One frame's game step and drawing.
void stepFrame();
// Builds the caption and sets it on the window.
void setCaption();
// One whole frame: step, caption, present.
void runFrame();
