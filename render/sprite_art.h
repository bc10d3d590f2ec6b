// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "render/sprite_sheet.h"

// The art of the built-in sprite sheet, painted by rule at compile time:
// paintSpriteSheet() is a constant expression, so the sheet is in the program
// image from the start and the tests can compare against a fresh copy.
//
// Every die sprite is drawn the same way: the silhouette from its row table,
// one main colour inside, black where the silhouette meets the outside (its
// outline), and black pips placed in the plane of the face, so that the
// patterns follow the isometric projection.

namespace art {

constexpr std::uint16_t BLACK = 0x0000;
constexpr std::uint16_t RED = 0xF800;
constexpr std::uint16_t PALE_YELLOW = 0xFFF0;
constexpr std::uint16_t BAND_YELLOW = 0xFFE0;

// Main colour by face value; 7 is the floor tile.
inline constexpr std::array<std::uint16_t, 8> FACE_COLOURS = {
    0,      // unused
    0x043F, // 1 blue
    0xFFF0, // 2 pale yellow
    0xF81F, // 3 magenta
    0x07E0, // 4 green
    0xC638, // 5 grey
    0xFC28, // 6 orange
    0x87FF, // 7 cyan floor
};

// Opaque columns first .. last of one sprite row; NONE for a row left empty.
struct Span {
    std::int8_t first;
    std::int8_t last;
};
constexpr Span NONE = {1, 0};
constexpr Span FULL_LEFT = {0, 18};
constexpr Span FULL_RIGHT = {0, 13};

// The footprint of one board cell: cell steps (+18, +8) and (-14, +11).
inline constexpr std::array<Span, 19> TOP_ROWS = {{
    {14, 15}, {13, 17}, {11, 19}, {10, 21}, {9, 24}, {7, 26}, {6, 28},  {5, 30},  {4, 32},  {2, 31},
    {1, 30},  {0, 28},  {2, 27},  {4, 26},  {6, 24}, {8, 23}, {11, 22}, {13, 21}, {15, 19},
}};

// The +y side: under the rhombus's lower-left edge, 19 rows high. Its top row
// in each column lies under the rhombus, which is drawn over it.
inline constexpr std::array<Span, 28> LEFT_ROWS = {{
    NONE,      {0, 1},    {0, 3},    {0, 5},    {0, 7},    {0, 10},   {0, 12},
    {0, 14},   {0, 16},   FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT,
    FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT, FULL_LEFT,
    {2, 18},   {4, 18},   {6, 18},   {8, 18},   {11, 18},  {13, 18},  {15, 18},
}};

// The +x side: under the rhombus's lower-right edge, likewise.
inline constexpr std::array<Span, 31> RIGHT_ROWS = {{
    NONE,       {13, 13},   {12, 13},   {10, 13},   {9, 13},    {8, 13},    {6, 13},    {5, 13},
    {4, 13},    {3, 13},    {1, 13},    FULL_RIGHT, FULL_RIGHT, FULL_RIGHT, FULL_RIGHT, FULL_RIGHT,
    FULL_RIGHT, FULL_RIGHT, FULL_RIGHT, FULL_RIGHT, FULL_RIGHT, {0, 12},    {0, 11},    {0, 9},
    {0, 8},     {0, 7},     {0, 5},     {0, 4},     {0, 3},     {0, 2},     {0, 0},
}};

// The visible part of a face as a parallelogram in sprite pixels (pixel (c, r)
// covers [c, c + 1) x [r, r + 1)): a corner and the face's two edges from it.
// Pips are placed in the face's own coordinates along these edges.
struct FacePlane {
    std::int32_t cornerX;
    std::int32_t cornerY;
    std::int32_t edgeUx;
    std::int32_t edgeUy;
    std::int32_t edgeVx;
    std::int32_t edgeVy;
};

// A pip as it looks on one face, leaning as the face does: 'k' black, '.' face.
struct PipStamp {
    std::int32_t width;
    std::int32_t height;
    std::array<const char*, 4> rows;
};

struct FaceShape {
    const Span* rows;
    std::int32_t height;
    FacePlane plane;
    PipStamp pip;
    // The right side's left column meets the left side's right column at the
    // die's front edge; only the left side outlines it, so the edge is one
    // pixel wide like every other.
    bool sharesLeftEdge;
};

// Top: from the back corner along board +y and +x (so that a row of three
// runs along the longer +x edge); pips flattened.
inline constexpr FaceShape TOP_SHAPE = {
    TOP_ROWS.data(), 19, {15, 0, -14, 11, 18, 8}, {4, 3, {{".kk.", "kkkk", ".kk."}}}, false};
// Left (+y) side: from its upper-left corner along board +x, then straight
// down; pips lean down to the right with its top edge.
inline constexpr FaceShape LEFT_SHAPE = {
    LEFT_ROWS.data(), 28, {0, 2, 18, 8, 0, 19}, {3, 3, {{"kk.", "kkk", ".kk"}}}, false};
// Right (+x) side: from its upper-left corner (the die's front edge) along
// board -y, then straight down; pips lean up to the right.
inline constexpr FaceShape RIGHT_SHAPE = {
    RIGHT_ROWS.data(), 31, {0, 12, 14, -10, 0, 19}, {3, 3, {{".kk", "kkk", "kk."}}}, true};

// A pip's centre in hundredths along the face's two edges.
struct Pip {
    std::int8_t u;
    std::int8_t v;
};

// The usual patterns: value v uses the first v entries of row v.
inline constexpr std::array<std::array<Pip, 6>, 7> PIP_PATTERNS = {{
    {},
    {{{50, 50}}},
    {{{27, 73}, {73, 27}}},
    {{{24, 76}, {50, 50}, {76, 24}}},
    {{{27, 27}, {73, 27}, {27, 73}, {73, 73}}},
    {{{24, 24}, {76, 24}, {50, 50}, {24, 76}, {76, 76}}},
    {{{27, 22}, {27, 50}, {27, 78}, {73, 22}, {73, 50}, {73, 78}}},
}};

// The figure, one string per row, placed with its top-left at sheet (207, 22):
// '.' transparent, 'k' black, 'r' red, 'y' pale yellow.
inline constexpr std::int32_t PLAYER_ART_X = 207;
inline constexpr std::int32_t PLAYER_ART_Y = 22;
inline constexpr std::array<const char*, 24> PLAYER_ART = {{
    "......kkkkk......", //
    "....kkrrrrrkk....", //
    "...krrrrrrrrrk...", //
    "..krrrrrrrrrrrk..", //
    "..krrkkkkkkkrrk..", //
    ".krrkyyyyyyykrrk.", //
    ".krkyykyyykyykrk.", //
    ".krkyykyyykyykrk.", //
    ".krkyyyyyyyyykrk.", //
    "..kkyyykkkyyykk..", //
    "...kkyyyyyyykk...", //
    "....kkkkkkkkk....", //
    "...kkrrrrrrrkk...", //
    "..krrrrrrrrrrrk..", //
    ".krrkrrrrrrrkrrk.", //
    ".krkkrrrrrrrkkrk.", //
    "kyyk.krrrrrk.kyyk", //
    "kyyk.krrrrrk.kyyk", //
    ".kk..krrrrrk..kk.", //
    ".....krrkrrk.....", //
    ".....krrkrrk.....", //
    "....kkrrkrrkk....", //
    "...kkkkk.kkkkk...", //
    "...kkkk...kkkk...", //
}};

constexpr void put(SheetPixels& sheet, std::int32_t x, std::int32_t y, std::uint16_t colour) {
    const std::int32_t index = y * SHEET_WIDTH + x; // inside the sheet: below 15360
    sheet[static_cast<std::size_t>(index)] = colour;
}

constexpr bool isOpaque(const FaceShape& shape, std::int32_t c, std::int32_t r) {
    if (r < 0 || r >= shape.height) {
        return false;
    }
    const Span span = shape.rows[r];
    return c >= span.first && c <= span.last;
}

// Outline: an opaque pixel with a transparent pixel next to it (edges, not corners).
constexpr bool isOutline(const FaceShape& shape, std::int32_t c, std::int32_t r) {
    const bool openLeft = c == 0 && shape.sharesLeftEdge;
    return (!openLeft && !isOpaque(shape, c - 1, r)) || !isOpaque(shape, c + 1, r) ||
           !isOpaque(shape, c, r - 1) || !isOpaque(shape, c, r + 1);
}

// Whether pixel (c, r) falls on one of the pips of `value`. Each pip's centre
// is taken from face coordinates to the sprite, corner + u * edgeU + v * edgeV
// (in hundredths of a pixel), and the face's stamp is centred on it.
constexpr bool isPip(const FaceShape& shape, std::int32_t value, std::int32_t c, std::int32_t r) {
    const FacePlane& f = shape.plane;
    const PipStamp& stamp = shape.pip;
    const auto& pips = PIP_PATTERNS[static_cast<std::size_t>(value)];
    for (std::int32_t i = 0; i < value; ++i) {
        const Pip pip = pips[static_cast<std::size_t>(i)];
        const std::int32_t centreX = 100 * f.cornerX + pip.u * f.edgeUx + pip.v * f.edgeVx;
        const std::int32_t centreY = 100 * f.cornerY + pip.u * f.edgeUy + pip.v * f.edgeVy;
        // The stamp's top-left pixel, rounded to the nearest (all values positive).
        const std::int32_t left = (centreX - 50 * stamp.width + 50) / 100;
        const std::int32_t top = (centreY - 50 * stamp.height + 50) / 100;
        const std::int32_t sc = c - left;
        const std::int32_t sr = r - top;
        // rows[sr][sc] is a char of a stamp row, not a pointer: cppcheck misses the
        // second subscript.
        if (sc >= 0 && sc < stamp.width && sr >= 0 && sr < stamp.height &&
            // cppcheck-suppress charLiteralWithCharPtrCompare
            stamp.rows[static_cast<std::size_t>(sr)][sc] == 'k') {
            return true;
        }
    }
    return false;
}

// One die sprite into its sheet rectangle; pips 0 paints none (the floor).
constexpr void paintFace(SheetPixels& sheet, SheetRect rect, const FaceShape& shape,
                         std::uint16_t colour, std::int32_t pips) {
    for (std::int32_t r = 0; r < shape.height; ++r) {
        const Span span = shape.rows[r];
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): an int8_t column, a number, not a character
        for (std::int32_t c = span.first; c <= span.last; ++c) {
            const bool black = isOutline(shape, c, r) || (pips > 0 && isPip(shape, pips, c, r));
            put(sheet, rect.x + c, rect.y + r, black ? BLACK : colour);
        }
    }
}

// Below each rhombus and each left side, two black pixels continue the die's
// front corner one row down (block columns 17-18). No blit reads them.
constexpr void paintTip(SheetPixels& sheet, std::int32_t blockX, std::int32_t row) {
    put(sheet, blockX + 17, row, BLACK);
    put(sheet, blockX + 18, row, BLACK);
}

constexpr std::uint16_t playerColour(char c) {
    switch (c) {
    case 'k':
        return BLACK;
    case 'r':
        return RED;
    case 'y':
        return PALE_YELLOW;
    default:
        return SHEET_KEY;
    }
}

constexpr void paintPlayer(SheetPixels& sheet) {
    for (std::size_t r = 0; r < PLAYER_ART.size(); ++r) {
        const char* line = PLAYER_ART[r];
        for (std::int32_t c = 0; line[c] != '\0'; ++c) {
            put(sheet, PLAYER_ART_X + c, PLAYER_ART_Y + static_cast<std::int32_t>(r),
                playerColour(line[c]));
        }
    }
}

} // namespace art

constexpr SheetPixels paintSpriteSheet() {
    SheetPixels sheet{};
    // A loop, not std::fill, which is constexpr only from C++20.
    for (std::uint16_t& p : sheet) {
        // cppcheck-suppress useStlAlgorithm
        p = SHEET_KEY;
    }
    for (std::int32_t y = BAND_RECT.y; y < BAND_RECT.y + BAND_RECT.h; ++y) {
        for (std::int32_t x = BAND_RECT.x; x < BAND_RECT.x + BAND_RECT.w; ++x) {
            art::put(sheet, x, y, art::BAND_YELLOW);
        }
    }
    for (std::int32_t face = 1; face <= FLOOR_FACE; ++face) {
        const std::uint16_t colour = art::FACE_COLOURS[static_cast<std::size_t>(face)];
        const std::int32_t pips = face == FLOOR_FACE ? 0 : face;
        const SheetRect top = topFaceRect(face);
        art::paintFace(sheet, top, art::TOP_SHAPE, colour, pips);
        art::paintTip(sheet, top.x, top.y + top.h);
        if (face == FLOOR_FACE) {
            break;
        }
        const SheetRect left = leftSideRect(face);
        art::paintFace(sheet, left, art::LEFT_SHAPE, colour, pips);
        art::paintFace(sheet, rightSideRect(face), art::RIGHT_SHAPE, colour, pips);
        art::paintTip(sheet, left.x, left.y + left.h);
    }
    art::paintPlayer(sheet);
    return sheet;
}
