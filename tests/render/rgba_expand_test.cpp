// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "render/rgba_expand.h"

#include <array>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/render_views.h"

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The bytes as they lie in memory, which is what a canvas reads.
Rgba bytesOf(std::uint32_t pixel) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &pixel, bytes.size());
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

TEST(RgbaExpandTest, KnownColoursWidenToTheirBytes) {
    const struct {
        std::uint16_t pixel;
        Rgba expected;
    } cases[] = {
        {0x0000, {0, 0, 0, 255}},       {0xFFFF, {255, 255, 255, 255}},
        {0xF800, {255, 0, 0, 255}},     {0x07E0, {0, 255, 0, 255}},
        {0x001F, {0, 0, 255, 255}},     {0x87FF, {132, 255, 255, 255}}, // the floor
        {0x0821, {8, 4, 8, 255}},       {0x8410, {132, 130, 132, 255}},
        {0x7BEF, {123, 125, 123, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
        const Rgba got = bytesOf(rgbaOf(c.pixel));
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
        EXPECT_EQ(got.a, c.expected.a);
    }
}

// Every 16-bit value: each byte starts with its channel's bits and repeats
// the top ones below them, so no two colours meet and none drifts.
TEST(RgbaExpandTest, EveryColourKeepsItsBitsAndRepeatsThemBelow) {
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto pixel = static_cast<std::uint16_t>(v);
        const Rgba got = bytesOf(rgbaOf(pixel));
        const std::uint32_t r = v >> 11;
        const std::uint32_t g = (v >> 5) & 0x3F;
        const std::uint32_t b = v & 0x1F;
        ASSERT_EQ(got.r, r << 3 | r >> 2) << v;
        ASSERT_EQ(got.g, g << 2 | g >> 4) << v;
        ASSERT_EQ(got.b, b << 3 | b >> 2) << v;
        ASSERT_EQ(got.a, 255) << v;
        // Back to 565 by dropping the low bits: the same pixel again.
        ASSERT_EQ((got.r >> 3) << 11 | (got.g >> 2) << 5 | got.b >> 3, v);
    }
}

// 3 x 2 pixels in source rows of 4 and target rows of 5: only the view is
// read and only its pixels are written.
TEST(RgbaExpandTest, ExpandWritesTheViewAndLeavesThePaddingAlone) {
    constexpr std::uint32_t P = 0x12345678;
    std::array<std::uint16_t, 8> source = {0x0000, 0xF800, 0x87FF, 0xFFFF,
                                           0x07E0, 0x001F, 0xFFFF, 0xFFFF};
    std::array<std::uint32_t, 10> target{};
    target.fill(P);
    ImageView view;
    bindView(view, source.data(), 3, 2, 4);
    expandToRgba(view, target.data(), 5);
    const std::array<std::uint32_t, 10> expected = {
        rgbaOf(0x0000), rgbaOf(0xF800), rgbaOf(0x87FF), P, P,
        rgbaOf(0x07E0), rgbaOf(0x001F), rgbaOf(0xFFFF), P, P,
    };
    EXPECT_EQ(target, expected);
}

} // namespace
