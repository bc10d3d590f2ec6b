#pragma once

#include <array>
#include <cstdint>

constexpr std::int32_t SHEET_WIDTH = 240;
constexpr std::int32_t SHEET_HEIGHT = 64;
constexpr std::uint16_t SHEET_KEY = 0xFFFF; // transparent until buildMask turns it to 0

// The built-in sprite sheet, RGB565, row-major. Writable: buildMask clears its
// key pixels.
extern std::array<std::uint16_t, SHEET_WIDTH * SHEET_HEIGHT> spriteSheetPixels;
