// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/wrap_math.h"
#include "render/sprite_sheet.h"

// While set, blitMasked forces the red field of every sprite pixel it copies to
// full. drawBlit sets it around a tinted sprite (a sinking die's) and clears it
// afterwards.
extern bool tintRed;

// Copies the w x h rectangle of sheetView whose top-left pixel is (sx, sy) to
// screenView at (dx, dy), leaving the screen where maskView marks the sheet
// transparent. Clipped against the screen only: callers keep the source
// rectangle inside the sheet.
void blitMasked(std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy, std::int32_t w,
                std::int32_t h);

// One sprite placed on the screen: the sheet rectangle it copies, the screen
// point of that rectangle's top-left, and whether it is drawn tinted red.
struct SpriteBlit {
    SheetRect source;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool tinted = false;
};

// The sprites of a die and of the figure, placed relative to an anchor: the
// screen point just below the bottom corner where a die's two visible sides
// meet. Face 1 .. 6; the top face also takes 7, the floor tile. The lift
// raises the figure by that many pixels. Placed untinted, and saturated: an
// anchor far off the screen stays far off instead of wrapping. Inline, as the
// scene places every sprite of every frame through them.
//
// A top face spans columns x - 19 .. x + 13 and rows y - 38 .. y - 20, a left
// side x - 19 .. x - 1 and y - 28 .. y - 1, a right side x .. x + 13 and
// y - 31 .. y - 1.
constexpr SpriteBlit topFaceBlit(std::uint8_t face, std::int32_t x, std::int32_t y) {
    return {topFaceRect(face), saturatingAdd(x, -19), saturatingAdd(y, -38), false};
}
constexpr SpriteBlit leftSideBlit(std::uint8_t face, std::int32_t x, std::int32_t y) {
    return {leftSideRect(face), saturatingAdd(x, -19), saturatingAdd(y, -28), false};
}
constexpr SpriteBlit rightSideBlit(std::uint8_t face, std::int32_t x, std::int32_t y) {
    return {rightSideRect(face), x, saturatingAdd(y, -31), false};
}
constexpr SpriteBlit playerBlit(std::int32_t x, std::int32_t y, std::int32_t lift) {
    return {PLAYER_RECT, saturatingAdd(x, -19), saturatingAdd(y, -std::int64_t{lift} - 38), false};
}

// blitMasked of a placed sprite, tintRed set as the blit says; leaves tintRed
// false. Inline like the placements.
inline void drawBlit(const SpriteBlit& blit) {
    tintRed = blit.tinted;
    blitMasked(blit.x, blit.y, blit.source.x, blit.source.y, blit.source.w, blit.source.h);
    tintRed = false;
}

// The same sprites drawn at once, tinted while tintRed is set.
void drawTopFace(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawLeftSide(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawRightSide(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawPlayerSprite(std::int32_t x, std::int32_t y, std::int32_t lift);
