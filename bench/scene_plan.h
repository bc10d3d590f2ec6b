#pragma once

#include <cstdint>
#include <vector>

#include "render/sprite_sheet.h"

// One sprite blit of a frame: its sheet rectangle, the screen position of the
// rectangle's top-left, and whether it is drawn tinted red.
struct SpriteBlit {
    SheetRect source;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool tinted = false;
};

// The blits that drawScene makes for the board as it stands, in its order and
// at its places, for the current screenView size. Worked out by the same
// rules as the scene; a test holds the two to the same image.
std::vector<SpriteBlit> planScene();

// The screen pixels the blitter stores for these blits on a width x height
// screen: every pixel of each rectangle once clipped, key pixels included.
std::int64_t storedPixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height);

// The opaque sheet pixels among them, those that change the screen.
std::int64_t opaquePixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height);
