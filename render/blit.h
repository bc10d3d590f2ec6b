#pragma once

#include <cstdint>

#include "render/sprite_sheet.h"

// While set, blitMasked forces the red field of every sprite pixel it copies to
// full. The scene sets it around a sinking die and clears it afterwards.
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
// raises the figure by that many pixels. Placed untinted.
SpriteBlit topFaceBlit(std::uint8_t face, std::int32_t x, std::int32_t y);
SpriteBlit leftSideBlit(std::uint8_t face, std::int32_t x, std::int32_t y);
SpriteBlit rightSideBlit(std::uint8_t face, std::int32_t x, std::int32_t y);
SpriteBlit playerBlit(std::int32_t x, std::int32_t y, std::int32_t lift);

// blitMasked of a placed sprite, tintRed set as the blit says; leaves tintRed false.
void drawBlit(const SpriteBlit& blit);

// The same sprites drawn at once, tinted while tintRed is set.
void drawTopFace(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawLeftSide(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawRightSide(std::uint8_t face, std::int32_t x, std::int32_t y);
void drawPlayerSprite(std::int32_t x, std::int32_t y, std::int32_t lift);
