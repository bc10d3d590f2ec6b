// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Where one frame's 16-bit RGB565 pixels go.
struct FramePixels {
    std::uint16_t* pixels = nullptr; // null: this frame draws nothing
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0; // in pixels, not bytes
};

// 64-bit FNV-1a over a frame's RGB565 pixels, row by row, each pixel's low
// byte first: what a replay record claims of its last frame.
std::uint64_t frameHashOf(const FramePixels& frame);
