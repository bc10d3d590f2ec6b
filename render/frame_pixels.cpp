// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/frame_pixels.h"

#include <cstddef>

// Walks only the visible width of each row, so padding between rows never affects the hash; an
// empty frame returns the starting value.
std::uint64_t frameHashOf(const FramePixels& frame) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        // Widened before multiplying, so where ptrdiff_t is 64-bit the offset cannot overflow.
        const std::uint16_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        for (std::int32_t x = 0; x < frame.width; ++x) {
            hash = (hash ^ (row[x] & 0xFFu)) * 0x100000001B3ULL;
            hash = (hash ^ (row[x] >> 8)) * 0x100000001B3ULL;
        }
    }
    return hash;
}
