// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/rgba_image.h"

// A small PNG encoder for developer tools and the build: 8-bit RGBA, one
// filter-free scanline per row, deflated by zlib at its best compression.

// The whole PNG file, or nothing when zlib cannot deflate the pixels. The image
// must hold width * height * 4 bytes, both sizes at least 1.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Writes encodePng's bytes to path; false, and no file written, when the image
// cannot be encoded, and false when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);
