// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include <SDL.h>

#include "app/owned_text.h"

// Lock or unlock when SDL requires it; lockIfNeeded says whether the pixels
// may be written.
bool lockIfNeeded(SDL_Surface* surface);
void unlockIfNeeded(SDL_Surface* surface);

// The rules' step of one frame, after the sheet and the first game on the very first.
void stepWithSetUp();
// Binds screenView to 16-bit pixels (pitch in pixels), clears them and draws
// the scene.
void drawFrameInto(std::uint16_t* pixels, std::int32_t width, std::int32_t height,
                   std::int32_t pitch);
// drawFrameInto the pixels of videoSurface.
void drawFrame();
// One frame's game step and drawing.
void stepFrame();
// The window caption for the state the last step left.
void buildCaption(OwnedText& caption);
// Builds the caption and sets it on the window.
void setCaption();
// One whole frame: step, caption, present.
void runFrame();
