// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "render/image_view.h"

// One RGB565 pixel as 32 bits holding the bytes R, G, B, A in memory order
// (a canvas's order on a little-endian machine), alpha opaque. Each channel
// is widened exactly: its bits repeated into the low ones, so 0 stays 0 and a
// full channel becomes 255.
constexpr std::uint32_t rgbaOf(std::uint16_t pixel) {
    const std::uint32_t r = pixel >> 11;
    const std::uint32_t g = (pixel >> 5) & 0x3F;
    const std::uint32_t b = pixel & 0x1F;
    return 0xFF000000u | ((b << 3) | (b >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 |
           ((r << 3) | (r >> 2));
}

// Widens every pixel of `from` with rgbaOf into `to`, an image of the same
// width and height whose rows are toPitch 32-bit pixels apart.
void expandToRgba(const ImageView& from, std::uint32_t* to, std::int32_t toPitch);
