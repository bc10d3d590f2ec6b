// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "render/fatal_check.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"

bool tintRed = false;

namespace {

constexpr std::uint16_t RED_FIELD = 0xF800;
constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t VECTOR_PIXELS = 8; // pixels in one 16-byte vector

// A view's fields copied out once per blit, so that the row loop keeps them
// in registers; holds() is the view's inBounds.
struct Rows {
    std::uint16_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pitch;

    explicit Rows(const ImageView& view)
        : pixels(view.pixels), width(view.width), height(view.height), pitch(view.pitch) {}
    bool holds(std::int32_t x, std::int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
};

// One blit once clipped, all of it in 32 bits.
struct ClippedBlit {
    std::int32_t left;
    std::int32_t top;
    std::int32_t srcLeft;
    std::int32_t srcTop;
    std::int32_t count; // pixels per row, may be 0 or less: the rows are checked all the same
    std::int32_t rows;
    std::uint16_t red; // the tint as an OR mask, 0 for none: no branch in the pixel loop
};

// Every mask pixel is 0xFFFF (keep the screen) or 0 (take the sheet pixel,
// its red field ORed with `red`): a bitwise select without a branch. Written
// as d ^ ((d ^ s) & ~m), the same bits as (s & ~m) | (m & d) for any mask,
// with one use of the mask. Applied twice it gives what it gives once.
std::uint16_t blend(std::uint16_t d, std::uint16_t m, std::uint16_t s, std::uint16_t red) {
    return static_cast<std::uint16_t>(d ^ ((d ^ (s | red)) & ~m));
}

// One row of the masked copy. The rows never overlap, and saying so with
// __restrict on the parameters lets the compiler vectorise the loops without
// a run-time overlap check. WIDTH is the row's length when it is known at
// compile time, which lets the compiler turn the row into straight vector
// code, or 0 to take `count`.
//
// The row is done in whole vectors, with no scalar tail: the last vector is
// the one that ends at the row's last pixel and may overlap the others,
// which the select allows. It is blended first, from the screen as it was,
// and stored last, so no load waits on a store that it half overlaps. Rows
// narrower than a vector (clipped sprites only) go pixel by pixel.
template <std::int32_t WIDTH>
void blendRow(std::uint16_t* __restrict d, const std::uint16_t* __restrict m,
              const std::uint16_t* __restrict s, std::int32_t count, std::uint16_t red) {
    const std::int32_t n = WIDTH != 0 ? WIDTH : count;
    if (n < VECTOR_PIXELS) {
        for (std::int32_t j = 0; j < n; ++j) {
            d[j] = blend(d[j], m[j], s[j], red);
        }
        return;
    }
    const std::int32_t lastAt = n - VECTOR_PIXELS;
    std::uint16_t last[VECTOR_PIXELS];
    for (std::int32_t j = 0; j < VECTOR_PIXELS; ++j) {
        last[j] = blend(d[lastAt + j], m[lastAt + j], s[lastAt + j], red);
    }
    // Whole vectors that may reach into the last one: its store comes after
    // and holds the same values there.
    const std::int32_t whole = (lastAt + VECTOR_PIXELS - 1) / VECTOR_PIXELS * VECTOR_PIXELS;
    for (std::int32_t j = 0; j < whole; ++j) {
        d[j] = blend(d[j], m[j], s[j], red);
    }
    for (std::int32_t j = 0; j < VECTOR_PIXELS; ++j) {
        d[lastAt + j] = last[j];
    }
}

// The rows of a clipped blit, each asserted to lie in the screen, the mask
// and the sheet, in that order, before it is drawn. Row starts are element
// offsets stepped by the pitch; a pointer is formed only for a row that has
// passed its checks.
template <std::int32_t WIDTH> void blendRows(const ClippedBlit& b) {
    const Rows screen(screenView);
    const Rows mask(maskView);
    const Rows sheet(sheetView);
    std::ptrdiff_t screenAt = std::ptrdiff_t{b.top} * screen.pitch + b.left;
    std::ptrdiff_t maskAt = std::ptrdiff_t{b.srcTop} * mask.pitch + b.srcLeft;
    std::ptrdiff_t sheetAt = std::ptrdiff_t{b.srcTop} * sheet.pitch + b.srcLeft;
    for (std::int32_t i = 0; i < b.rows; ++i) {
        check(screen.holds(b.left, b.top + i), "blitMasked: screen row outside the view");
        check(mask.holds(b.srcLeft, b.srcTop + i), "blitMasked: mask row outside the view");
        check(sheet.holds(b.srcLeft, b.srcTop + i), "blitMasked: sheet row outside the view");
        blendRow<WIDTH>(screen.pixels + screenAt, mask.pixels + maskAt, sheet.pixels + sheetAt,
                        b.count, b.red);
        screenAt += screen.pitch;
        maskAt += mask.pitch;
        sheetAt += sheet.pitch;
    }
}

void blitPlaced(const SpriteBlit& b) {
    blitMasked(b.x, b.y, b.source.x, b.source.y, b.source.w, b.source.h);
}

} // namespace

void blitMasked(std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy, std::int32_t w,
                std::int32_t h) {
    const std::int64_t screenW = screenView.width;
    const std::int64_t screenH = screenView.height;
    // Clipped in 64 bits, so no argument values can overflow; for every call
    // whose 32-bit arithmetic would not overflow the result is the same.
    std::int64_t x = dx;
    std::int64_t y = dy;
    std::int64_t srcX = sx;
    std::int64_t srcY = sy;
    std::int64_t cols = w;
    std::int64_t rows = h;
    if (x >= screenW || y >= screenH) {
        return;
    }
    if (x < 0) {
        srcX -= x;
        cols += x;
        x = 0;
    }
    if (y < 0) {
        srcY -= y;
        rows += y;
        y = 0;
    }
    if (x + cols <= 0 || y + rows <= 0) {
        return;
    }
    if (x + cols >= screenW) {
        cols = screenW - x;
    }
    if (y + rows >= screenH) {
        rows = screenH - y;
    }

    // From here the rows are drawn in 32 bits. x is dx or 0, and y + i lies
    // in [0, H) for every row drawn; cols and rows lie between -2^31 and W or
    // H. Only the source start can pass 2^31 - 1 (sx - dx reaches 2^32 - 1,
    // while srcY >= sy >= -2^31). A column past it fails every view's check
    // just as 2^31 - 1 does, so it is held there. A source row past it fails
    // the mask check, so the loop covers only the rows before the first such
    // one, and that row is checked after it.
    const std::int64_t fitRows = std::min(rows, INT32_TOP - srcY + 1);
    const ClippedBlit b = {
        static_cast<std::int32_t>(x),
        static_cast<std::int32_t>(y),
        static_cast<std::int32_t>(std::min(srcX, INT32_TOP)),
        static_cast<std::int32_t>(std::min(srcY, INT32_TOP)),
        static_cast<std::int32_t>(cols),
        static_cast<std::int32_t>(std::max<std::int64_t>(fitRows, 0)),
        tintRed ? RED_FIELD : std::uint16_t{0},
    };
    // The sprites' own widths get rows of a length known at compile time;
    // clipped ones take the general row.
    switch (b.count) {
    case topFaceRect(1).w: // also the floor tile and the figure
        static_assert(PLAYER_RECT.w == topFaceRect(1).w);
        blendRows<topFaceRect(1).w>(b);
        break;
    case leftSideRect(1).w:
        blendRows<leftSideRect(1).w>(b);
        break;
    case rightSideRect(1).w:
        blendRows<rightSideRect(1).w>(b);
        break;
    default:
        blendRows<0>(b);
        break;
    }
    if (b.rows < rows) {
        check(screenView.inBounds(b.left, b.top + b.rows),
              "blitMasked: screen row outside the view");
        failCheck("blitMasked: mask row outside the view");
    }
}

void drawTopFace(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitPlaced(topFaceBlit(face, x, y));
}

void drawLeftSide(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitPlaced(leftSideBlit(face, x, y));
}

void drawRightSide(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitPlaced(rightSideBlit(face, x, y));
}

void drawPlayerSprite(std::int32_t x, std::int32_t y, std::int32_t lift) {
    blitPlaced(playerBlit(x, y, lift));
}
