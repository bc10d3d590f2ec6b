#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A minimal PNG encoder for developer tools: 8-bit RGBA, one filter-free
// scanline per row, the image data in stored (uncompressed) deflate blocks.
// Files come out larger than a compressing encoder's, but no library is needed.

// An image of width x height pixels, 4 bytes (red, green, blue, alpha) each,
// row by row from the top.
struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The checksums PNG and zlib use; crc32 continues from a previous result.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

// The whole PNG file. The image must hold width * height * 4 bytes, both sizes
// at least 1.
std::vector<std::uint8_t> encodePng(const RgbaImage& image);

// Writes encodePng's bytes to path; false when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);
