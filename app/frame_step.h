// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The parts of a frame that need no SDL; the front end around them locks,
// presents and sets the caption.

// Where one frame's 16-bit RGB565 pixels go.
struct FramePixels {
    std::uint16_t* pixels = nullptr; // null: this frame draws nothing
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0; // in pixels, not bytes
};

// Whether the very first frame has set up the sprite sheet and its mask.
bool sheetReady();
// The very first frame's set-up of the sprite sheet and its mask; once only.
void setUpSheet();
// The rules' step of one frame, after the sheet and the first game on the very first.
void stepWithSetUp();
// Binds screenView to the pixels, clears them and draws the scene.
void drawFrameInto(const FramePixels& target);
