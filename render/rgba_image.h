// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <vector>

// An image of width x height pixels, 4 bytes (red, green, blue, alpha) each,
// row by row from the top: the icons, as the PNG writer and the window take
// them.
struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// An RGB565 pixel (red in bits 15-11) as opaque 8-bit RGBA, each field
// widened to 0 .. 255 with rounding.
std::array<std::uint8_t, 4> rgbaFromRgb565(std::uint16_t pixel);
