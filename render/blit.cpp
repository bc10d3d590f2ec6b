#include "render/blit.h"

#include <cstddef>
#include <limits>

#include "dice/wrap_math.h"
#include "render/fatal_check.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"

bool tintRed = false;

namespace {

constexpr std::uint16_t RED_FIELD = 0xF800;

// inBounds for a position the clipping computed in 64 bits: one that does not
// fit 32 bits lies outside every view.
bool rowInView(const ImageView& view, std::int64_t x, std::int64_t y) {
    constexpr std::int64_t LO = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HI = std::numeric_limits<std::int32_t>::max();
    return x >= LO && x <= HI && y >= LO && y <= HI &&
           view.inBounds(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// Element (x, y) of a view's pixels; only called for positions checked to lie in it.
std::ptrdiff_t pixelIndex(const ImageView& view, std::int64_t x, std::int64_t y) {
    return static_cast<std::ptrdiff_t>(y * view.pitch + x);
}

// One row of the masked copy. Every mask pixel is 0xFFFF (keep the screen) or
// 0 (take the sheet pixel, its red field ORed with `red`): a bitwise select
// without a branch. The rows never overlap, and saying so with __restrict on
// the parameters lets the compiler vectorise the loop without a run-time
// overlap check.
void blendRow(std::uint16_t* __restrict d, const std::uint16_t* __restrict m,
              const std::uint16_t* __restrict s, std::int32_t count, std::uint16_t red) {
    for (std::int32_t j = 0; j < count; ++j) {
        d[j] = static_cast<std::uint16_t>(((s[j] | red) & ~m[j]) | (m[j] & d[j]));
    }
}

void blitSprite(SheetRect source, std::int32_t x, std::int32_t y, std::int64_t offsetX,
                std::int64_t offsetY) {
    // Saturated: an anchor far off the screen stays far off instead of wrapping.
    blitMasked(saturatingAdd(x, offsetX), saturatingAdd(y, offsetY), source.x, source.y, source.w,
               source.h);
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

    // The tint as an OR mask chosen once, so the column loop has no branch:
    // 0 leaves the sheet pixel as it is.
    const std::uint16_t red = tintRed ? RED_FIELD : 0;
    const auto count = static_cast<std::int32_t>(cols);
    for (std::int64_t i = 0; i < rows; ++i) {
        check(rowInView(screenView, x, y + i), "blitMasked: screen row outside the view");
        check(rowInView(maskView, srcX, srcY + i), "blitMasked: mask row outside the view");
        check(rowInView(sheetView, srcX, srcY + i), "blitMasked: sheet row outside the view");
        blendRow(screenView.pixels + pixelIndex(screenView, x, y + i),
                 maskView.pixels + pixelIndex(maskView, srcX, srcY + i),
                 sheetView.pixels + pixelIndex(sheetView, srcX, srcY + i), count, red);
    }
}

// Each sprite's top-left relative to the anchor: a top face spans columns
// x - 19 .. x + 13 and rows y - 38 .. y - 20, a left side x - 19 .. x - 1 and
// y - 28 .. y - 1, a right side x .. x + 13 and y - 31 .. y - 1.
void drawTopFace(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitSprite(topFaceRect(face), x, y, -19, -38);
}

void drawLeftSide(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitSprite(leftSideRect(face), x, y, -19, -28);
}

void drawRightSide(std::uint8_t face, std::int32_t x, std::int32_t y) {
    blitSprite(rightSideRect(face), x, y, 0, -31);
}

void drawPlayerSprite(std::int32_t x, std::int32_t y, std::int32_t lift) {
    blitSprite(PLAYER_RECT, x, y, -19, -std::int64_t{lift} - 38);
}
