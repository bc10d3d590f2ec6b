// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/image_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "render/sprite_sheet.h"
#include "tests/support/render_views.h"

namespace {

class ImageViewTest : public ::testing::Test {
  protected:
    void SetUp() override { resetViews(); }
    void TearDown() override { resetViews(); }
};

TEST_F(ImageViewTest, FillSetsEveryPixelOfTheScreen) {
    auto views = std::make_unique<GameViews>();
    views->screen.fill(0x1234);
    views->bind();
    screenView.fill(0xBEEF);
    EXPECT_EQ(std::count(views->screen.begin(), views->screen.end(), 0xBEEF), 68000);
}

// 5 x 3 pixels in rows of 8: the last three of each row are padding.
TEST_F(ImageViewTest, FillAndReplaceColorLeaveThePaddingAlone) {
    constexpr std::uint16_t P = 0xFFFF; // padding, equal to the colour replaced below
    // clang-format off
    std::array<std::uint16_t, 24> pixels = {
        1, 0xFFFF, 3, 4, 0xFFFF, P, P, P,
        0xFFFF, 7, 8, 0xFFFE, 0x7FFF, P, P, P,
        11, 12, 0xFFFF, 14, 15, P, P, P,
    };
    const std::array<std::uint16_t, 24> replaced = {
        1, 0, 3, 4, 0, P, P, P,
        0, 7, 8, 0xFFFE, 0x7FFF, P, P, P,
        11, 12, 0, 14, 15, P, P, P,
    };
    const std::array<std::uint16_t, 24> filled = {
        9, 9, 9, 9, 9, P, P, P,
        9, 9, 9, 9, 9, P, P, P,
        9, 9, 9, 9, 9, P, P, P,
    };
    // clang-format on
    ImageView view;
    bindView(view, pixels.data(), 5, 3, 8);
    view.replaceColor(0xFFFF, 0);
    EXPECT_EQ(pixels, replaced);
    view.fill(9);
    EXPECT_EQ(pixels, filled);
}

// Colours whose two bytes are equal and colours whose bytes differ, in a view
// whose rows are padded: every pixel of the view gets the colour, no padding.
TEST_F(ImageViewTest, FillWritesAnyColourAndOnlyTheView) {
    constexpr std::uint16_t PAD = 0xA5A5;
    for (const std::uint16_t colour : {0x0000, 0xFFFF, 0x4242, 0x1234, 0x00FF, 0xFF00}) {
        SCOPED_TRACE(colour);
        std::array<std::uint16_t, 7 * 3> pixels;
        pixels.fill(PAD);
        ImageView view;
        bindView(view, pixels.data(), 5, 3, 7);
        view.fill(colour);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            EXPECT_EQ(pixels[i], i % 7 < 5 ? colour : PAD) << "element " << i;
        }
    }
}

TEST_F(ImageViewTest, BuildMaskMarksTheKeyAndClearsItFromTheSheet) {
    // clang-format off
    std::array<std::uint16_t, 12> sheet = {
        0xFFFF, 0x0000, 0x043F, 0xFFFF,
        0xFFFE, 0x7FFF, 0xFFFF, 0xF800,
        0xFFFF, 0xFFFF, 0x0001, 0xFFE0,
    };
    const std::array<std::uint16_t, 12> mask = {
        0xFFFF, 0, 0, 0xFFFF,
        0, 0, 0xFFFF, 0,
        0xFFFF, 0xFFFF, 0, 0,
    };
    const std::array<std::uint16_t, 12> cleared = {
        0, 0x0000, 0x043F, 0,
        0xFFFE, 0x7FFF, 0, 0xF800,
        0, 0, 0x0001, 0xFFE0,
    };
    // clang-format on
    bindView(sheetView, sheet.data(), 4, 3, 4);
    buildMask();
    ASSERT_NE(maskView.pixels, nullptr);
    EXPECT_EQ(maskView.width, 4);
    EXPECT_EQ(maskView.height, 3);
    EXPECT_EQ(maskView.pitch, 4);
    EXPECT_TRUE(maskView.ownsPixels);
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), maskView.pixels));
    EXPECT_EQ(sheet, cleared);

    // Built again over the cleared sheet, the old mask is freed (the leak
    // checker would see it otherwise) and nothing is transparent any more.
    buildMask();
    EXPECT_TRUE(
        std::all_of(maskView.pixels, maskView.pixels + 12, [](std::uint16_t m) { return m == 0; }));
}

// A bound view borrows: binding over a view that owned its pixels (the mask)
// frees them first, which the leak checker would see otherwise.
TEST_F(ImageViewTest, BindingBorrowsThePixelsGiven) {
    std::array<std::uint16_t, 4> sheet = {0xFFFF, 1, 2, 0xFFFF};
    bindView(sheetView, sheet.data(), 2, 2, 2);
    buildMask();
    ASSERT_TRUE(maskView.ownsPixels);
    std::array<std::uint16_t, 24> pixels{};
    bindView(maskView, pixels.data(), 5, 3, 8);
    EXPECT_EQ(maskView.pixels, pixels.data());
    EXPECT_EQ(maskView.width, 5);
    EXPECT_EQ(maskView.height, 3);
    EXPECT_EQ(maskView.pitch, 8);
    EXPECT_FALSE(maskView.ownsPixels);

    bindSheet();
    EXPECT_EQ(sheetView.pixels, spriteSheetPixels.data());
    EXPECT_EQ(sheetView.width, 240);
    EXPECT_EQ(sheetView.height, 64);
    EXPECT_EQ(sheetView.pitch, 240);
    EXPECT_FALSE(sheetView.ownsPixels);
}

TEST(ImageViewDeathTest, FillOfARowOutsideTheViewStops) {
    // Rows but no columns: a view half set up.
    std::array<std::uint16_t, 4> pixels{};
    ImageView view;
    bindView(view, pixels.data(), 0, 2, 2);
    EXPECT_DEATH(view.fill(0), "fill: pixel row outside the view");
    EXPECT_DEATH(view.replaceColor(0, 1), "replaceColor: pixel row outside the view");
}

} // namespace
