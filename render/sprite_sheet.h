// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::int32_t SHEET_WIDTH = 240;
constexpr std::int32_t SHEET_HEIGHT = 64;
constexpr std::uint16_t SHEET_KEY = 0xFFFF; // transparent until buildMask turns it to 0

using SheetPixels = std::array<std::uint16_t, static_cast<std::size_t>(SHEET_WIDTH) * SHEET_HEIGHT>;

// The built-in sprite sheet, RGB565, row-major. Writable: buildMask clears its
// key pixels.
extern SheetPixels spriteSheetPixels;

// Sheet layout. Each face value v = 1 .. 6 owns the 33 columns from (v - 1) * 33:
// its top face in rows 0-18, and below it the two sides as they meet on a die
// (left side in the first 19 columns from row 22, right side in the last 14
// from row 19). The floor tile is top face 7; the player figure stands beside
// it, and a yellow band that nothing draws fills the bottom rows.
struct SheetRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

constexpr std::int32_t FACE_COLUMNS = 33; // sheet columns per face value
constexpr std::uint8_t FLOOR_FACE = 7;    // drawTopFace's face number for the floor tile

constexpr SheetRect topFaceRect(std::int32_t face) {
    return {(face - 1) * FACE_COLUMNS, 0, 33, 19};
}
constexpr SheetRect leftSideRect(std::int32_t face) {
    return {(face - 1) * FACE_COLUMNS, 22, 19, 28};
}
constexpr SheetRect rightSideRect(std::int32_t face) {
    return {face * FACE_COLUMNS - 14, 19, 14, 31};
}
constexpr SheetRect PLAYER_RECT = {198, 20, 33, 31};
constexpr SheetRect BAND_RECT = {0, 52, 198, 12};
