// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/rgba_image.h"

namespace {

std::uint8_t widen(std::uint32_t field, std::uint32_t max) {
    // Adding half of max makes the division round to nearest: field 3 of 31 gives 780 / 31 = 25,
    // not 24.
    return static_cast<std::uint8_t>((field * 255 + max / 2) / max);
}

} // namespace

std::array<std::uint8_t, 4> rgbaFromRgb565(std::uint16_t pixel) {
    return {widen(pixel >> 11u, 31), widen((pixel >> 5u) & 63u, 63), widen(pixel & 31u, 31), 255};
}
