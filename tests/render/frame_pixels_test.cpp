// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/frame_pixels.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(FramePixelsTest, FrameHashIsFnv1aOverEachRowsPixelsLowByteFirst) {
    // Two pixels, low bytes first; the third of each row is padding and not read.
    std::array<std::uint16_t, 6> pixels = {0x3412, 0x7856, 0xFFFF, 0x3412, 0x7856, 0x0000};
    const std::array<std::uint8_t, 8> bytes = {0x12, 0x34, 0x56, 0x78, 0x12, 0x34, 0x56, 0x78};
    std::uint64_t fnv = 0xCBF29CE484222325ULL;
    for (const std::uint8_t b : bytes) {
        fnv = (fnv ^ b) * 0x100000001B3ULL;
    }
    EXPECT_EQ(frameHashOf({pixels.data(), 2, 2, 3}), fnv);
}

} // namespace
