// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "render/rgba_expand.h"

#include <cstddef>

#include "render/fatal_check.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "rgbaOf puts R in the low byte, which is first in memory only on little-endian");

// `to` must hold `height` rows of toPitch pixels; toPitch may exceed the width, and the pixels
// between rows are left as they were.
void expandToRgba(const ImageView& from, std::uint32_t* to, std::int32_t toPitch) {
    const std::uint16_t* const pixels = from.pixels;
    const std::int32_t width = from.width;
    const std::int32_t height = from.height;
    const std::int32_t pitch = from.pitch;
    for (std::int32_t row = 0; row < height; ++row) {
        check(from.inBounds(0, row), "expandToRgba: pixel row outside the view");
        // Both pitches count pixels, not bytes, since the pointers are typed. The cast comes
        // before the multiplication, so the offset is computed as ptrdiff_t rather than in 32
        // bits.
        const std::uint16_t* src = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint32_t* dst = to + static_cast<std::ptrdiff_t>(row) * toPitch;
        for (std::int32_t col = 0; col < width; ++col) {
            dst[col] = rgbaOf(src[col]);
        }
    }
}
