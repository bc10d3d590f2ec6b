// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The parts of a frame that need no SDL; the front end around them locks,
// presents and sets the caption.

// The rules' step of one frame, after the sheet and the first game on the very first.
void stepWithSetUp();
// Binds screenView to 16-bit pixels (pitch in pixels), clears them and draws
// the scene.
void drawFrameInto(std::uint16_t* pixels, std::int32_t width, std::int32_t height,
                   std::int32_t pitch);
