// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/die_icon.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/blit.h"
#include "render/image_view.h"
#include "tests/support/render_views.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Tests compare all four bytes, so a transparent pixel matches CLEAR only if its colour bytes are
// zero too, not just its alpha.
constexpr Rgba CLEAR = {0, 0, 0, 0};
constexpr Rgba BLACK = {0, 0, 0, 255};
constexpr Rgba RED = {255, 0, 0, 255};
constexpr Rgba BLUE = {0, 0, 255, 255};

// Rows lie one after another without padding, four bytes a pixel: in an image 38 wide, (2, 1)
// starts at byte (1 * 38 + 2) * 4 = 160. Nothing checks x and y, so callers must stay inside the
// image.
Rgba pixelAt(const RgbaImage& image, std::int32_t x, std::int32_t y) {
    const auto at = image.rgba.begin() + static_cast<std::ptrdiff_t>((y * image.width + x) * 4);
    return {at[0], at[1], at[2], at[3]};
}

// A square image from one string per row: '.' clear, 'k' black, 'r' red, 'b' blue.
RgbaImage imageOf(const std::vector<std::string>& rows) {
    RgbaImage image;
    // The row count gives the width as well, so every string must be as long as there are strings;
    // a longer or shorter one would shift all the pixels after it.
    image.width = static_cast<std::int32_t>(rows.size());
    image.height = image.width;
    for (const std::string& row : rows) {
        for (const char c : row) {
            const Rgba p = c == 'k' ? BLACK : c == 'r' ? RED : c == 'b' ? BLUE : CLEAR;
            image.rgba.insert(image.rgba.end(), p.begin(), p.end());
        }
    }
    return image;
}

// The anchor-relative extent of a die's three sprites: columns x - 19 .. x + 13,
// rows y - 38 .. y - 1.
constexpr std::int32_t DIE_WIDTH = 33;
constexpr std::int32_t DIE_HEIGHT = 38;

// Drawing goes through global views that borrow their pixels from `views`. Each test binds them to
// its own buffers, and TearDown runs before the member is destroyed, so the views are reset while
// those buffers still exist.
class DieIconTest : public testing::Test {
  protected:
    void SetUp() override { views->bind(); }
    void TearDown() override { resetViews(); }

    std::unique_ptr<GameViews> views = std::make_unique<GameViews>();
};

TEST_F(DieIconTest, IsTheDieOfTheBoardCentredOnASquare) {
    const RgbaImage icon = drawDieIcon();
    ASSERT_EQ(icon.width, DIE_HEIGHT) << "the die's height is its longer extent";
    ASSERT_EQ(icon.height, DIE_HEIGHT);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(DIE_HEIGHT * DIE_HEIGHT * 4));

    // The same die as the board draws it: 1 on top, 3 left, 2 right, over a
    // background no sprite uses.
    constexpr std::uint16_t BACKGROUND = 0x1234;
    // This anchor keeps the whole die on the 340 x 200 screen: columns 81 to 113, rows 62 to 99.
    const std::int32_t ax = 100;
    const std::int32_t ay = 100;
    // Drawing the icon left screenView unbound, so it must be bound again before the fill and the
    // three sprites.
    views->bind();
    screenView.fill(BACKGROUND);
    drawLeftSide(3, ax, ay);
    drawRightSide(2, ax, ay);
    drawTopFace(1, ax, ay);

    // The five spare columns do not split evenly: (38 - 33) / 2 truncates to 2, leaving two clear
    // columns on the left and three on the right.
    const std::int32_t padLeft = (DIE_HEIGHT - DIE_WIDTH) / 2;
    for (std::int32_t y = 0; y < DIE_HEIGHT; ++y) {
        for (std::int32_t x = 0; x < DIE_HEIGHT; ++x) {
            SCOPED_TRACE(testing::Message() << "icon pixel " << x << ", " << y);
            // Takes an icon column back to the screen: x = 2, the first after the padding, gives
            // 100 - 19 + 2 - 2 = 81, the die's leftmost column.
            const std::int32_t sx = ax - 19 + x - padLeft;
            const std::int32_t sy = ay - 38 + y;
            const bool onDie = x >= padLeft && x < padLeft + DIE_WIDTH;
            const std::uint16_t drawn = onDie ? views->at(sx, sy) : BACKGROUND;
            // A pixel that still has the background colour was touched by no sprite, so the icon
            // must be transparent there, inside the die's rectangle as well as in the padding.
            const Rgba want = drawn == BACKGROUND ? CLEAR : rgbaFromRgb565(drawn);
            ASSERT_EQ(pixelAt(icon, x, y), want);
        }
    }
}

// SetUp has bound screenView, so null pixels and a zero width afterwards are the work of
// drawDieIcon. Code that goes on drawing to the screen has to bind it again.
TEST_F(DieIconTest, LeavesTheScreenViewUnbound) {
    drawDieIcon();
    EXPECT_EQ(screenView.pixels, nullptr);
    EXPECT_EQ(screenView.width, 0);
}

TEST_F(DieIconTest, SmallestIconKeepsAClosedOutlineAndTheThreeFaces) {
    const RgbaImage icon = iconAtSize(drawDieIcon(), 16);
    ASSERT_EQ(icon.width, 16);
    ASSERT_EQ(icon.height, 16);
    // Positions outside the icon count as clear. That makes an opaque pixel on the border an
    // outline pixel, and the range tests, coming first, keep pixelAt within the image.
    const auto opaque = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && x < 16 && y >= 0 && y < 16 && pixelAt(icon, x, y)[3] == 255;
    };
    std::int32_t blue = 0;
    std::int32_t magenta = 0;
    std::int32_t yellow = 0;
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            const Rgba p = pixelAt(icon, x, y);
            // Shrinking must not blend: a half-transparent edge would fail here, and an averaged
            // colour would match none of the exact face colours counted below.
            ASSERT_TRUE(p[3] == 0 || p[3] == 255) << x << ", " << y;
            if (!opaque(x, y)) {
                continue;
            }
            // Only the four direct neighbours count; a pixel that touches a clear one just at a
            // corner may have a face colour.
            const bool edge =
                !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1);
            if (edge) {
                EXPECT_EQ(p, BLACK) << "outline pixel " << x << ", " << y;
            }
            blue += p == rgbaFromRgb565(0x043F);
            magenta += p == rgbaFromRgb565(0xF81F);
            yellow += p == rgbaFromRgb565(0xFFF0);
        }
    }
    EXPECT_GT(blue, 10) << "top face, 1";
    EXPECT_GT(magenta, 10) << "left side, 3";
    EXPECT_GT(yellow, 10) << "right side, 2";
}

// Every pixel that is not `background` lies wholly inside the circle of
// radius 0.4 * size around the icon's centre, the part every mask keeps.
bool dieInsideSafeCircle(const RgbaImage& icon, const Rgba& background) {
    const double radius = 0.4 * icon.width;
    const double centre = icon.width / 2.0;
    for (std::int32_t y = 0; y < icon.height; ++y) {
        for (std::int32_t x = 0; x < icon.width; ++x) {
            if (pixelAt(icon, x, y) == background) {
                continue;
            }
            // A pixel is a unit square, so its four corners are tested, not its centre. On a 10 x
            // 10 icon, pixel (3, 3) has its farthest corner at (-2, -2), 8 against 16 when
            // squared; pixel (2, 2) reaches (-3, -3), 18, and fails.
            for (const double cy : {y - centre, y + 1 - centre}) {
                for (const double cx : {x - centre, x + 1 - centre}) {
                    if (cx * cx + cy * cy > radius * radius) {
                        return false;
                    }
                }
            }
        }
    }
    // An icon of nothing but background also ends here, so the caller needs a check of its own
    // that a die is present.
    return true;
}

TEST_F(DieIconTest, MaskableIconsAreOpaqueWithTheWholeDieInsideTheSafeCircle) {
    const RgbaImage die = drawDieIcon();
    for (const std::int32_t size : {24, 48, 180, 192, 512}) {
        SCOPED_TRACE(size);
        const RgbaImage icon = maskableIcon(die, size, BLUE);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Starts as an empty range: were no die pixel found, right - left + 1 would be -size and
        // the width check below would fail.
        std::int32_t left = size;
        std::int32_t right = -1;
        for (std::int32_t y = 0; y < size; ++y) {
            for (std::int32_t x = 0; x < size; ++x) {
                ASSERT_EQ(pixelAt(icon, x, y)[3], 255) << x << ", " << y;
                // BLUE has no green in it while the top face's 0x043F does, so that face is not
                // mistaken for the background.
                if (pixelAt(icon, x, y) != BLUE) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_TRUE(dieInsideSafeCircle(icon, BLUE));
        // As large as the circle lets it be: no thin die in a wide margin.
        EXPECT_GE(right - left + 1, size * 45 / 100) << "die " << left << " to " << right;
    }
}

TEST(IconScaleTest, MaskableTakesTheLargestWholeScaleThatFits) {
    // On 10 x 10 the safe radius is 4: a square of side 4 (scale 2) has its
    // corners 2.83 from the centre, one of side 6 (scale 3) 4.24.
    const RgbaImage icon = maskableIcon(imageOf({"rk", "kr"}), 10, BLUE);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 7 && y >= 3 && y < 7;
            // The 4 x 4 square starts at (10 - 4) / 2 = 3 and each source pixel fills a 2 x 2
            // block. (5, 3) falls in block (1, 0), a 'k', so black; blocks on the diagonal are
            // red.
            const Rgba want = !inside ? BLUE : ((x - 3) / 2 == (y - 3) / 2 ? RED : BLACK);
            EXPECT_EQ(pixelAt(icon, x, y), want) << x << ", " << y;
        }
    }
}

// Output i reads source floor((2i + 1) * from / (2 * to)). For 3 to 7, i = 2 gives 15 / 14, so 1,
// and i = 5 gives 33 / 14, so 2. For 4 to 2 the centres fall exactly between two pixels and the
// later one is taken: 1 and 3.
TEST(IconScaleTest, NearestTakesTheSourcePixelUnderEachCentre) {
    const struct {
        std::int32_t from, to;
        std::vector<std::int32_t> source; // the source column (and row) of each output one
    } cases[] = {
        {4, 4, {0, 1, 2, 3}},
        {2, 4, {0, 0, 1, 1}},
        {3, 7, {0, 0, 1, 1, 1, 2, 2}},
        {4, 2, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        // Each source pixel tells its own place: red its column, green its row.
        RgbaImage square;
        square.width = c.from;
        square.height = c.from;
        for (std::int32_t y = 0; y < c.from; ++y) {
            for (std::int32_t x = 0; x < c.from; ++x) {
                // The constant 7 and 255 show that blue and alpha are carried over along with the
                // two coordinates.
                square.rgba.insert(square.rgba.end(), {static_cast<std::uint8_t>(x),
                                                       static_cast<std::uint8_t>(y), 7, 255});
            }
        }
        const RgbaImage out = scaleNearest(square, c.to);
        ASSERT_EQ(out.width, c.to);
        ASSERT_EQ(out.height, c.to);
        ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(c.to * c.to * 4));
        for (std::int32_t y = 0; y < c.to; ++y) {
            for (std::int32_t x = 0; x < c.to; ++x) {
                const Rgba want = {static_cast<std::uint8_t>(c.source[static_cast<std::size_t>(x)]),
                                   static_cast<std::uint8_t>(c.source[static_cast<std::size_t>(y)]),
                                   7, 255};
                EXPECT_EQ(pixelAt(out, x, y), want) << x << ", " << y;
            }
        }
    }
}

// The cases fix an order of rules: a box less than half opaque is clear, whatever its colours;
// otherwise any black wins; otherwise the most common opaque colour. Clear pixels are no
// candidates: in "..", "rb" they outnumber red and blue, yet red is the result.
TEST(IconScaleTest, ShrinkKeepsLinesAndTakesTheCommonColour) {
    const struct {
        const char* note;
        std::vector<std::string> box;
        Rgba want;
    } cases[] = {
        {"one colour", {"rr", "rr"}, RED},
        {"one black pixel wins", {"rk", "rr"}, BLACK},
        {"the most common colour", {".b", "rb"}, BLUE},
        {"equal counts: the first in reading order", {"..", "rb"}, RED},
        {"half opaque is opaque", {"r.", ".r"}, RED},
        {"less than half opaque is clear", {"..", ".r"}, CLEAR},
        {"black under half opaque is clear too", {".k", ".."}, CLEAR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const RgbaImage out = shrinkKeepingLines(imageOf(c.box), 1);
        ASSERT_EQ(out.width, 1);
        ASSERT_EQ(out.rgba.size(), 4u);
        EXPECT_EQ(pixelAt(out, 0, 0), c.want);
    }
}

TEST(IconScaleTest, ShrinkBoxesCoverEverySourcePixel) {
    // 5 to 2: boxes of columns 0-1 and 2-4, rows likewise; a black pixel in
    // the last column and row still shows.
    const RgbaImage out =
        shrinkKeepingLines(imageOf({"rrrrr", "rrrrr", "rrrrr", "rrrrr", "rrrrk"}), 2);
    EXPECT_EQ(pixelAt(out, 0, 0), RED);
    EXPECT_EQ(pixelAt(out, 1, 0), RED);
    EXPECT_EQ(pixelAt(out, 0, 1), RED);
    // This box is 3 x 3, with eight red pixels against a single black one in its far corner.
    EXPECT_EQ(pixelAt(out, 1, 1), BLACK);
}

TEST(IconScaleTest, ShrinksByHalfOrMoreAndScalesNearestOtherwise) {
    // A black pixel that no centre of a 3-pixel output falls on, but that lies
    // in the first box of a 2-pixel one.
    const RgbaImage square = imageOf({"rrrr", "rkrr", "rrrr", "rrrr"});
    // 4 to 2 is exactly half and already takes the line-keeping way: the first box, columns and
    // rows 0 to 1, holds the black pixel at (1, 1).
    EXPECT_EQ(pixelAt(iconAtSize(square, 2), 0, 0), BLACK);
    // The three centres fall on source columns and rows 0, 2 and 3, which skips the black pixel at
    // (1, 1).
    const RgbaImage three = iconAtSize(square, 3);
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelAt(three, x, y), RED) << x << ", " << y;
        }
    }
}

} // namespace
