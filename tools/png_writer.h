// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A small PNG encoder for developer tools and the build: 8-bit RGBA, one
// filter-free scanline per row, deflated by zlib at its best compression.

// An image of width x height pixels, 4 bytes (red, green, blue, alpha) each,
// row by row from the top.
struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// An RGB565 pixel (red in bits 15-11) as opaque 8-bit RGBA, each field
// widened to 0 .. 255 with rounding.
std::array<std::uint8_t, 4> rgbaFromRgb565(std::uint16_t pixel);

// The whole PNG file, or nothing when zlib cannot deflate the pixels. The image
// must hold width * height * 4 bytes, both sizes at least 1.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Writes encodePng's bytes to path; false, and no file written, when the image
// cannot be encoded, and false when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);
