// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/scene_plan.h"

#include <algorithm>

#include "render/sprite_art.h"

namespace {

// Sizes up a list of sprite blits in pixels, by counting and without drawing. One count multiplies
// clipped widths and heights, the other visits each source pixel and looks up its colour in the
// painted sheet. Where blits overlap, a screen pixel counts once for each blit that covers it.
constexpr SheetPixels PRISTINE_SHEET = paintSpriteSheet();

// Screen columns or rows [from, from + length) clipped to [0, limit).
std::int64_t clippedLength(std::int64_t from, std::int64_t length, std::int64_t limit) {
    const std::int64_t lo = std::max<std::int64_t>(from, 0);
    const std::int64_t hi = std::min<std::int64_t>(from + length, limit);
    // Off-screen spans must give 0: two negative lengths would multiply into a positive area. From
    // -5, length 16 and limit 340 give 11.
    return hi > lo ? hi - lo : 0;
}

} // namespace

std::int64_t storedPixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height) {
    std::int64_t total = 0;
    for (const SpriteBlit& b : plan) {
        total += clippedLength(b.x, b.source.w, width) * clippedLength(b.y, b.source.h, height);
    }
    return total;
}

std::int64_t opaquePixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height) {
    std::int64_t total = 0;
    for (const SpriteBlit& b : plan) {
        for (std::int32_t r = 0; r < b.source.h; ++r) {
            for (std::int32_t c = 0; c < b.source.w; ++c) {
                const std::int32_t x = b.x + c;
                const std::int32_t y = b.y + r;
                const auto i =
                    static_cast<std::size_t>((b.source.y + r) * SHEET_WIDTH + b.source.x + c);
                // The position is tested for each pixel, so a sprite across the edge counts only
                // its visible part.
                if (x >= 0 && x < width && y >= 0 && y < height && PRISTINE_SHEET[i] != SHEET_KEY) {
                    ++total;
                }
            }
        }
    }
    return total;
}
