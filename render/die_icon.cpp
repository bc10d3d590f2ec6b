// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/die_icon.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "render/blit.h"
#include "render/image_view.h"

namespace {

// Room enough for a die's 33 x 38 pixels around the anchor, whatever its art.
constexpr std::int32_t CANVAS_SIZE = 64;
constexpr std::int32_t ANCHOR_X = 32;
constexpr std::int32_t ANCHOR_Y = 56;

constexpr std::uint8_t TOP_FACE = 1;
constexpr std::uint8_t LEFT_FACE = 3;
constexpr std::uint8_t RIGHT_FACE = 2;

using Rgba = std::array<std::uint8_t, 4>;
using Canvas = std::array<std::uint16_t, std::size_t{CANVAS_SIZE} * CANVAS_SIZE>;

// Where pixel (x, y) lies: in a canvas, and (its red byte) in an RGBA image
// `width` pixels wide. Computed in the index's own width.
std::size_t canvasIndex(std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * CANVAS_SIZE + static_cast<std::size_t>(x);
}
std::ptrdiff_t rgbaOffset(std::int32_t x, std::int32_t y, std::int32_t width) {
    return (std::ptrdiff_t{y} * width + x) * 4;
}

void drawDieOn(Canvas& canvas, std::uint16_t background) {
    bindView(screenView, canvas.data(), CANVAS_SIZE, CANVAS_SIZE, CANVAS_SIZE);
    screenView.fill(background);
    drawLeftSide(LEFT_FACE, ANCHOR_X, ANCHOR_Y);
    drawRightSide(RIGHT_FACE, ANCHOR_X, ANCHOR_Y);
    drawTopFace(TOP_FACE, ANCHOR_X, ANCHOR_Y);
    screenView.release();
}

// Whether every opaque pixel of the square `image`, centred on a size x size
// square, lies wholly inside the circle of radius 0.4 * size around the
// centre. In half pixels, so that the centre and every corner are whole: a
// corner at (cx, cy) is inside when 25 * (dx^2 + dy^2) <= 16 * size^2.
bool insideSafeCircle(const RgbaImage& image, std::int32_t size) {
    const std::int32_t offset = (size - image.width) / 2;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.rgba[static_cast<std::size_t>(rgbaOffset(x, y, image.width) + 3)] == 0) {
                continue;
            }
            for (const std::int32_t cy : {y, y + 1}) {
                for (const std::int32_t cx : {x, x + 1}) {
                    const std::int32_t dx = 2 * (offset + cx) - size;
                    const std::int32_t dy = 2 * (offset + cy) - size;
                    if (25 * (dx * dx + dy * dy) > 16 * size * size) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace

RgbaImage drawDieIcon() {
    // The blitter either keeps a screen pixel (the mask says transparent) or
    // replaces it by the sheet's: drawn once on black and once on white, a
    // pixel is part of the die exactly where both drawings agree.
    Canvas onBlack{};
    Canvas onWhite{};
    drawDieOn(onBlack, 0x0000);
    drawDieOn(onWhite, 0xFFFF);

    std::int32_t left = CANVAS_SIZE;
    std::int32_t right = -1;
    std::int32_t top = CANVAS_SIZE;
    std::int32_t bottom = -1;
    for (std::int32_t y = 0; y < CANVAS_SIZE; ++y) {
        for (std::int32_t x = 0; x < CANVAS_SIZE; ++x) {
            const std::size_t i = canvasIndex(x, y);
            if (onBlack[i] == onWhite[i]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }

    // The square's side is the die's longer extent; an odd leftover along the
    // shorter one goes after the die.
    const std::int32_t width = right - left + 1;
    const std::int32_t height = bottom - top + 1;
    const std::int32_t side = std::max(width, height);
    const std::int32_t originX = left - (side - width) / 2;
    const std::int32_t originY = top - (side - height) / 2;

    RgbaImage icon;
    icon.width = side;
    icon.height = side;
    icon.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const std::int32_t cx = originX + x;
            const std::int32_t cy = originY + y;
            if (cx < 0 || cx >= CANVAS_SIZE || cy < 0 || cy >= CANVAS_SIZE) {
                continue;
            }
            const std::size_t i = canvasIndex(cx, cy);
            if (onBlack[i] != onWhite[i]) {
                continue;
            }
            const Rgba rgba = rgbaFromRgb565(onBlack[i]);
            std::copy(rgba.begin(), rgba.end(), icon.rgba.begin() + rgbaOffset(x, y, side));
        }
    }
    return icon;
}

RgbaImage scaleNearest(const RgbaImage& square, std::int32_t size) {
    RgbaImage out;
    out.width = size;
    out.height = size;
    out.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    const std::int32_t from = square.width;
    for (std::int32_t y = 0; y < size; ++y) {
        // The centre of output pixel y lies at (y + 0.5) * from / size in the source.
        const std::int32_t sy = (2 * y + 1) * from / (2 * size);
        for (std::int32_t x = 0; x < size; ++x) {
            const std::int32_t sx = (2 * x + 1) * from / (2 * size);
            const auto at = square.rgba.begin() + rgbaOffset(sx, sy, from);
            out.rgba.insert(out.rgba.end(), at, at + 4);
        }
    }
    return out;
}

RgbaImage shrinkKeepingLines(const RgbaImage& square, std::int32_t size) {
    RgbaImage out;
    out.width = size;
    out.height = size;
    out.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    const std::int32_t from = square.width;
    std::vector<std::pair<Rgba, std::int32_t>> counts; // opaque colours of one box, in scan order
    for (std::int32_t y = 0; y < size; ++y) {
        const std::int32_t top = y * from / size;
        const std::int32_t bottom = (y + 1) * from / size;
        for (std::int32_t x = 0; x < size; ++x) {
            const std::int32_t left = x * from / size;
            const std::int32_t right = (x + 1) * from / size;
            counts.clear();
            std::int32_t opaque = 0;
            bool black = false;
            for (std::int32_t sy = top; sy < bottom; ++sy) {
                for (std::int32_t sx = left; sx < right; ++sx) {
                    const auto at = square.rgba.begin() + rgbaOffset(sx, sy, from);
                    if (at[3] == 0) {
                        continue;
                    }
                    ++opaque;
                    const Rgba colour = {at[0], at[1], at[2], 255};
                    black = black || (colour[0] == 0 && colour[1] == 0 && colour[2] == 0);
                    const auto seen =
                        std::find_if(counts.begin(), counts.end(),
                                     [&](const auto& c) { return c.first == colour; });
                    if (seen == counts.end()) {
                        counts.emplace_back(colour, 1);
                    } else {
                        ++seen->second;
                    }
                }
            }
            Rgba pixel = {0, 0, 0, 0};
            if (opaque * 2 >= (right - left) * (bottom - top)) {
                if (black) {
                    pixel = {0, 0, 0, 255};
                } else {
                    // max_element keeps the first of equal counts.
                    pixel = std::max_element(
                                counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
                                ->first;
                }
            }
            out.rgba.insert(out.rgba.end(), pixel.begin(), pixel.end());
        }
    }
    return out;
}

RgbaImage iconAtSize(const RgbaImage& square, std::int32_t size) {
    return square.width >= 2 * size ? shrinkKeepingLines(square, size) : scaleNearest(square, size);
}

RgbaImage maskableIcon(const RgbaImage& square, std::int32_t size, const Rgba& background) {
    RgbaImage die;
    bool fits = false;
    for (std::int32_t scale = size / square.width; scale >= 1 && !fits; --scale) {
        die = scaleNearest(square, scale * square.width);
        fits = insideSafeCircle(die, size);
    }
    for (std::int32_t side = std::min(size, square.width - 1); side >= 1 && !fits; --side) {
        die = iconAtSize(square, side);
        fits = insideSafeCircle(die, size);
    }

    RgbaImage out;
    out.width = size;
    out.height = size;
    out.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (std::int32_t i = 0; i < size * size; ++i) {
        out.rgba.insert(out.rgba.end(), background.begin(), background.end());
    }
    if (!fits) {
        return out; // too small for even one pixel of the die
    }
    const std::int32_t offset = (size - die.width) / 2;
    for (std::int32_t y = 0; y < die.height; ++y) {
        for (std::int32_t x = 0; x < die.width; ++x) {
            const auto from = die.rgba.begin() + rgbaOffset(x, y, die.width);
            if (from[3] != 0) {
                std::copy(from, from + 4,
                          out.rgba.begin() + rgbaOffset(offset + x, offset + y, size));
            }
        }
    }
    return out;
}
