#pragma once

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

// The whole PNG file. The image must hold width * height * 4 bytes, both sizes
// at least 1.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Writes encodePng's bytes to path; false when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);
