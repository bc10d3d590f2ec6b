// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/blit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "render/image_view.h"
#include "render/sprite_sheet.h"
#include "tests/support/render_views.h"

namespace {

// Differs from every pixel the fixture's sheet holds: their high byte is the row, at most 39,
// while 0x55 would be row 85. A pixel left alone cannot be mistaken for one that was drawn.
constexpr std::uint16_t BACKGROUND = 0x5555;
constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

// A 340 x 200 screen of BACKGROUND and a 66 x 40 sheet of opaque pixels, each
// value telling where it came from.
class BlitTest : public ::testing::Test {
  protected:
    // Wide and high enough for the 33 x 19 blits below to start at (20, 10), yet far smaller than
    // the screen, so a read that runs past the sheet is easy to provoke.
    static constexpr std::int32_t SHEET_W = 66;
    static constexpr std::int32_t SHEET_H = 40;

    // The row goes in the high byte and the column in the low byte, so (20, 10) gives 0x0A14. Both
    // must stay below 256 for the values to remain distinct.
    static std::uint16_t source(std::int32_t x, std::int32_t y) {
        return static_cast<std::uint16_t>((y << 8) | x);
    }

    // The mask is derived from the sheet's pixels, so buildMask comes last, once the sheet is
    // filled and bound. A test that changes the sheet afterwards has to build the mask again.
    void SetUp() override {
        resetViews();
        screen.fill(BACKGROUND);
        for (std::int32_t y = 0; y < SHEET_H; ++y) {
            for (std::int32_t x = 0; x < SHEET_W; ++x) {
                sheet[static_cast<std::size_t>(y * SHEET_W + x)] = source(x, y);
            }
        }
        bindView(screenView, screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH);
        bindView(sheetView, sheet.data(), SHEET_W, SHEET_H, SHEET_W);
        buildMask();
    }
    // The global views refer to this fixture's arrays, so they are reset before the arrays are
    // destroyed.
    void TearDown() override { resetViews(); }

    // The coordinates are not checked and must lie on the screen.
    std::uint16_t at(std::int32_t x, std::int32_t y) const {
        return screen[static_cast<std::size_t>(y * WINDOW_WIDTH + x)];
    }

    std::array<std::uint16_t, WINDOW_WIDTH * WINDOW_HEIGHT> screen{};
    std::array<std::uint16_t, SHEET_W * SHEET_H> sheet{};
};

// Clipping on the left or top also has to move the source start. With dx -5, five columns are
// lost, so 28 remain and they begin at sheet column 25. With dy -7, 12 rows remain and they begin
// at sheet row 17.
TEST_F(BlitTest, ClipsAgainstTheScreenOnly) {
    // A 33 x 19 blit from sheet (20, 10) unless given otherwise, and where it
    // must land: `cols` x `rows` screen pixels from (x, y), showing the sheet
    // from (fromX, fromY).
    const struct {
        const char* name;
        // The extreme values probe the edge arithmetic: INT_MAX32 + 33 does not fit in 32 bits,
        // and a wrapped sum could make a blit far off the right look visible. The huge size is cut
        // to the 40 x 10 pixels left on the screen, which the sheet can supply from (20, 10).
        std::int32_t dx, dy, sx, sy, w, h;
        // Zero cols and rows mean that nothing may be drawn, and the other four values then play
        // no part.
        std::int32_t x, y, cols, rows, fromX, fromY;
    } cases[] = {
        {"inside", 100, 50, 20, 10, 33, 19, 100, 50, 33, 19, 20, 10},
        {"dx equals the width", 340, 50, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"dy equals the height", 100, 200, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"dx -40", -40, 50, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"dx -33, right edge at 0", -33, 50, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"dx -5", -5, 50, 20, 10, 33, 19, 0, 50, 28, 19, 25, 10},
        {"dx 330", 330, 50, 20, 10, 33, 19, 330, 50, 10, 19, 20, 10},
        {"right edge on the last column", 307, 50, 20, 10, 33, 19, 307, 50, 33, 19, 20, 10},
        {"right edge one column past it", 308, 50, 20, 10, 33, 19, 308, 50, 32, 19, 20, 10},
        {"bottom edge one row past it", 100, 182, 20, 10, 33, 19, 100, 182, 33, 18, 20, 10},
        {"partly above the top", 100, -7, 20, 10, 33, 19, 100, 0, 33, 12, 20, 17},
        {"wholly above the top", 100, -19, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"partly below the bottom", 100, 190, 20, 10, 33, 19, 100, 190, 33, 10, 20, 10},
        {"top-left corner", -5, -7, 20, 10, 33, 19, 0, 0, 28, 12, 25, 17},
        {"bottom-right corner", 330, 190, 20, 10, 33, 19, 330, 190, 10, 10, 20, 10},
        {"far left", INT_MIN32, 50, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"far up", 100, INT_MIN32, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"far right", INT_MAX32, 50, 20, 10, 33, 19, 0, 0, 0, 0, 0, 0},
        {"huge size, clipped", 300, 190, 20, 10, INT_MAX32, INT_MAX32, 300, 190, 40, 10, 20, 10},
        {"empty", 100, 50, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case drew, so that leftovers are not counted as wrong pixels.
        screen.fill(BACKGROUND);
        blitMasked(c.dx, c.dy, c.sx, c.sy, c.w, c.h);
        std::int32_t wrong = 0;
        for (std::int32_t y = 0; y < WINDOW_HEIGHT; ++y) {
            for (std::int32_t x = 0; x < WINDOW_WIDTH; ++x) {
                // The whole screen is compared, not just the rectangle, so a stray write anywhere
                // fails the case.
                const bool inside = x >= c.x && x < c.x + c.cols && y >= c.y && y < c.y + c.rows;
                const std::uint16_t want =
                    inside ? source(c.fromX + x - c.x, c.fromY + y - c.y) : BACKGROUND;
                // Every wrong pixel is counted but only the first three are printed, which keeps a
                // badly broken blit from flooding the log.
                if (at(x, y) != want && ++wrong <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << at(x, y) << ", not "
                                  << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(BlitTest, KeyPixelsKeepTheScreenAndTheTintReddensTheRest) {
    // Black is an ordinary opaque colour here and must be drawn. Only SHEET_KEY marks a
    // transparent pixel.
    std::array<std::uint16_t, 4> sprite = {0x043F, 0x0000, SHEET_KEY, 0x07E0};
    bindView(sheetView, sprite.data(), 4, 1, 4);
    // The mask from SetUp belongs to the fixture's sheet and has to be replaced along with it.
    buildMask();

    blitMasked(10, 20, 0, 0, 4, 1);
    EXPECT_EQ(at(10, 20), 0x043F);
    EXPECT_EQ(at(11, 20), 0x0000);
    EXPECT_EQ(at(12, 20), BACKGROUND);
    EXPECT_EQ(at(13, 20), 0x07E0);

    tintRed = true;
    // Uses the next row down, so the tinted pixels land on untouched background and not on the
    // first result.
    blitMasked(10, 21, 0, 0, 4, 1);
    // The tint ORs 0xF800, the five red bits of a 5-6-5 pixel, into the colour: 0x043F becomes
    // 0xFC3F and 0x07E0 becomes 0xFFE0.
    EXPECT_EQ(at(10, 21), 0xFC3F) << "red field full, green and blue kept";
    EXPECT_EQ(at(11, 21), 0xF800) << "a black outline turns red";
    EXPECT_EQ(at(12, 21), BACKGROUND) << "the key stays transparent when tinted";
    EXPECT_EQ(at(13, 21), 0xFFE0);
}

// Every row length from narrower than a vector to wider than any sprite, over
// a patterned screen and a sheet with transparent pixels scattered through
// it: each screen pixel takes its sheet pixel (red ORed in when tinted) or
// keeps its own, and nothing outside the rectangle changes.
TEST_F(BlitTest, EveryRowWidthSelectsEachPixel) {
    for (std::int32_t y = 0; y < SHEET_H; ++y) {
        for (std::int32_t x = 0; x < SHEET_W; ++x) {
            // One pixel in three is transparent and the gaps shift from row to row: columns 0, 3,
            // 6 in row 0, columns 1, 4, 7 in row 1 and columns 2, 5, 8 in row 2. Rows therefore
            // start with different mixes of kept and replaced pixels.
            const bool key = (x + 2 * y) % 3 == 0;
            sheet[static_cast<std::size_t>(y * SHEET_W + x)] = key ? SHEET_KEY : source(x, y);
        }
    }
    buildMask();
    auto pattern = [](std::int32_t x, std::int32_t y) {
        // The unsigned products wrap by design and the result is cut to 16 bits. The values vary
        // along both axes, so a pixel kept from the wrong place is likely to show.
        return static_cast<std::uint16_t>((x * 2654435761u + y * 40503u) >> 9);
    };
    // The destination and source starts differ on both axes, so a mix-up of the two shows. The
    // widest blit reads sheet columns 2 to 41 and rows 1 to 5, which stay inside the sheet.
    constexpr std::int32_t DX = 7, DY = 3, SX = 2, SY = 1, ROWS = 5;
    for (const bool tint : {false, true}) {
        // Going up one pixel at a time covers whole vectors as well as every length of remainder
        // after them.
        for (std::int32_t w = 1; w <= 40; ++w) {
            SCOPED_TRACE(testing::Message() << "width " << w << (tint ? ", tinted" : ""));
            for (std::int32_t y = 0; y < WINDOW_HEIGHT; ++y) {
                for (std::int32_t x = 0; x < WINDOW_WIDTH; ++x) {
                    // The full pattern is painted again for each width, since the expected value
                    // of a kept pixel is the pattern and not an earlier blit.
                    screen[static_cast<std::size_t>(y * WINDOW_WIDTH + x)] = pattern(x, y);
                }
            }
            tintRed = tint;
            blitMasked(DX, DY, SX, SY, w, ROWS);
            std::int32_t wrong = 0;
            for (std::int32_t y = 0; y < WINDOW_HEIGHT; ++y) {
                for (std::int32_t x = 0; x < WINDOW_WIDTH; ++x) {
                    std::uint16_t want = pattern(x, y);
                    // Maps the screen pixel back to its sheet pixel: screen (7, 3) comes from
                    // sheet (2, 1). Outside the rectangle these may be negative or past the sheet,
                    // so the range tests below come before they are used.
                    const std::int32_t c = SX + x - DX;
                    const std::int32_t r = SY + y - DY;
                    if (x >= DX && x < DX + w && y >= DY && y < DY + ROWS && (c + 2 * r) % 3 != 0) {
                        // The tint goes only on pixels that are replaced. A kept screen pixel must
                        // not turn red.
                        want = static_cast<std::uint16_t>(source(c, r) | (tint ? 0xF800 : 0));
                    }
                    if (at(x, y) != want && ++wrong <= 3) {
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << " is " << at(x, y) << ", not " << want;
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The real art over a patterned screen: a blend that did anything but keep or
// replace each pixel would show on the second pass.
TEST(BlitSpriteTest, DrawingTwiceEqualsDrawingOnce) {
    auto onceViews = std::make_unique<GameViews>();
    auto twiceViews = std::make_unique<GameViews>();
    GameViews& once = *onceViews;
    GameViews& twice = *twiceViews;
    for (const bool tint : {false, true}) {
        SCOPED_TRACE(tint ? "tinted" : "plain");
        for (std::size_t i = 0; i < once.screen.size(); ++i) {
            once.screen[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
        }
        // Both screens start out equal, so any difference at the end comes from the extra pass.
        twice.screen = once.screen;
        once.bind();
        tintRed = tint;
        drawTopFace(5, 100, 100);
        drawPlayerSprite(150, 100, 19);
        twice.bind();
        // Set again after the second bind, so both screens are drawn with the same tint whatever
        // bind does to it.
        tintRed = tint;
        for (int pass = 0; pass < 2; ++pass) {
            drawTopFace(5, 100, 100);
            drawPlayerSprite(150, 100, 19);
        }
        EXPECT_EQ(once.screen, twice.screen);
    }
    // There is no fixture to do this here. The global views still refer to buffers that are freed
    // when the test returns.
    resetViews();
}

TEST(BlitSpriteTest, EachSpriteComesFromItsSheetRectangleAtItsAnchorOffset) {
    enum Sprite { Top, Left, Right, Player };
    const struct {
        Sprite sprite;
        std::uint8_t face;
        std::int32_t lift;
        // A lift moves the player straight up by that many pixels: with lift 19 the offset goes
        // from -38 to -57, while the sheet rectangle stays the same.
        std::int32_t offsetX, offsetY; // of the sprite's top-left from the anchor
        // The faces lie side by side, 33 pixels apart, so the top of face 4 starts at column 3 *
        // 33 = 99. A left side of 19 columns and a right side of 14 share that width, which puts
        // the right side of face 6 at 5 * 33 + 19 = 184.
        std::int32_t sx, sy, w, h;
    } cases[] = {
        {Top, 1, 0, -19, -38, 0, 0, 33, 19},        {Top, 4, 0, -19, -38, 99, 0, 33, 19},
        {Top, 7, 0, -19, -38, 198, 0, 33, 19},      {Left, 1, 0, -19, -28, 0, 22, 19, 28},
        {Left, 6, 0, -19, -28, 165, 22, 19, 28},    {Right, 1, 0, 0, -31, 19, 19, 14, 31},
        {Right, 6, 0, 0, -31, 184, 19, 14, 31},     {Player, 0, 0, -19, -38, 198, 20, 33, 31},
        {Player, 0, 19, -19, -57, 198, 20, 33, 31},
    };
    // Far enough from the borders that no sprite is clipped. The highest one starts at row 90 - 57
    // = 33, so each opaque pixel can be looked up on the screen.
    constexpr std::int32_t ax = 120;
    constexpr std::int32_t ay = 90;
    auto viewsOwner = std::make_unique<GameViews>();
    GameViews& views = *viewsOwner;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sprite " << c.sprite << " face " << int{c.face} << " lift " << c.lift);
        // Cleared to 0 so that the pixels drawn can be counted below as those that are not 0.
        views.screen.fill(0);
        views.bind();
        SpriteBlit placed;
        // Each case asks for the placement and also draws the sprite, so the description and the
        // pixels are held to the same table row and cannot drift apart.
        switch (c.sprite) {
        case Top:
            placed = topFaceBlit(c.face, ax, ay);
            drawTopFace(c.face, ax, ay);
            break;
        case Left:
            placed = leftSideBlit(c.face, ax, ay);
            drawLeftSide(c.face, ax, ay);
            break;
        case Right:
            placed = rightSideBlit(c.face, ax, ay);
            drawRightSide(c.face, ax, ay);
            break;
        case Player:
            placed = playerBlit(ax, ay, c.lift);
            drawPlayerSprite(ax, ay, c.lift);
            break;
        }
        EXPECT_EQ(placed.x, ax + c.offsetX);
        EXPECT_EQ(placed.y, ay + c.offsetY);
        EXPECT_EQ((std::array<std::int32_t, 4>{placed.source.x, placed.source.y, placed.source.w,
                                               placed.source.h}),
                  (std::array<std::int32_t, 4>{c.sx, c.sy, c.w, c.h}));
        EXPECT_FALSE(placed.tinted);
        // Every opaque pixel of the rectangle in its place, nothing else.
        std::int32_t opaque = 0;
        std::int32_t wrong = 0;
        for (std::int32_t r = 0; r < c.h; ++r) {
            for (std::int32_t col = 0; col < c.w; ++col) {
                const std::uint16_t art = pristineAt(c.sx + col, c.sy + r);
                if (art == SHEET_KEY) {
                    continue;
                }
                ++opaque;
                // Counted instead of asserted one by one, so a misplaced sprite gives a single
                // failure and not hundreds.
                wrong += views.at(ax + c.offsetX + col, ay + c.offsetY + r) != art ? 1 : 0;
            }
        }
        std::int32_t drawn = 0;
        // Counts over the whole screen. Together with the match above, an equal count means that
        // nothing was drawn outside the sprite's opaque pixels.
        for (const std::uint16_t p : views.screen) {
            drawn += p != 0 ? 1 : 0;
        }
        // A rectangle made up of key pixels alone would pass the comparison without testing
        // anything.
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(wrong, 0);
        // Black art pixels cannot be told from the cleared screen; all others can.
        std::int32_t coloured = 0;
        for (std::int32_t r = 0; r < c.h; ++r) {
            for (std::int32_t col = 0; col < c.w; ++col) {
                const std::uint16_t art = pristineAt(c.sx + col, c.sy + r);
                coloured += art != SHEET_KEY && art != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(drawn, coloured);
    }
    resetViews();
}

// A placed sprite is drawn tinted exactly when it says so, whatever the tint
// was before, and the tint is off afterwards.
TEST(BlitSpriteTest, DrawBlitTintsAsTheBlitSays) {
    auto viewsOwner = std::make_unique<GameViews>();
    GameViews& views = *viewsOwner;
    for (const bool tinted : {false, true}) {
        SCOPED_TRACE(tinted ? "tinted" : "plain");
        views.screen.fill(0);
        views.bind();
        // The reference picture is made with the global tint set by hand, without going through
        // drawBlit.
        tintRed = tinted;
        drawTopFace(3, 120, 90);
        const auto expected = views.screen;

        views.screen.fill(0);
        views.bind();
        // Starts from the opposite tint, so a drawBlit that ignored the blit's own flag would draw
        // the wrong colours in both rounds.
        tintRed = !tinted;
        SpriteBlit blit = topFaceBlit(3, 120, 90);
        blit.tinted = tinted;
        drawBlit(blit);
        EXPECT_FALSE(tintRed);
        EXPECT_EQ(views.screen, expected);
    }
    resetViews();
}

// A view used before it is bound is a programming error: the row checks stop
// the program, in every build type, before any pixel is touched.
class BlitDeathTest : public BlitTest {};

// EXPECT_DEATH runs its statement in a child process, so this process lives on with its views as
// they were. That is why the mask is still released when the sheet is released as well.
TEST_F(BlitDeathTest, AMaskNotYetBuiltStops) {
    maskView.release();
    EXPECT_DEATH(blitMasked(0, 0, 0, 0, 4, 4), "blitMasked: mask row outside the view");
    // The mask is checked before the sheet.
    sheetView.release();
    EXPECT_DEATH(blitMasked(0, 0, 0, 0, 4, 4), "blitMasked: mask row outside the view");
}

TEST_F(BlitDeathTest, ASheetNotBoundStops) {
    // The mask built in SetUp is still there, so the row passes the mask check and the sheet check
    // is the one that stops it.
    sheetView.release();
    EXPECT_DEATH(blitMasked(0, 0, 0, 0, 4, 4), "blitMasked: sheet row outside the view");
}

TEST_F(BlitDeathTest, ASourceOutsideTheSheetStops) {
    // A source start left of the sheet is not clipped away as a destination would be: clipping
    // looks only at the screen.
    EXPECT_DEATH(blitMasked(0, 0, -33, 0, 33, 19), "blitMasked: mask row outside the view");
    // Rows 30 to 48 are asked for, but the sheet ends at row 39.
    EXPECT_DEATH(blitMasked(0, 0, 0, 30, 33, 19), "blitMasked: mask row outside the view");
    // Face 0 lies one step before the first face, at column -33, which is the same bad source as
    // in the first call.
    EXPECT_DEATH(drawTopFace(0, 100, 100), "blitMasked: mask row outside the view");
}

// A source start pushed past 2^31 - 1 by a destination far off the top-left
// lies outside every view: the mask check stops the program, after the
// screen check of the same row.
TEST_F(BlitDeathTest, ASourcePastThirtyTwoBitsStops) {
    // This is -2147483643. With a width of INT_MAX32 the right edge falls at 4, so the blit is not
    // clipped away. Skipping the hidden columns moves the source start from 10 to 2147483653,
    // which is 6 more than a 32-bit integer can hold.
    constexpr std::int32_t FAR = -(INT_MAX32 - 4); // leaves 4 columns or rows on the screen
    EXPECT_DEATH(blitMasked(FAR, 0, 10, 0, INT_MAX32, 4), "blitMasked: mask row outside the view");
    EXPECT_DEATH(blitMasked(0, FAR, 0, 10, 4, INT_MAX32), "blitMasked: mask row outside the view");
    // With no width the screen check fails too. Its message is the one expected, which shows that
    // it runs before the mask check.
    screenView.width = 0;
    EXPECT_DEATH(blitMasked(FAR, FAR, 10, 10, INT_MAX32, INT_MAX32),
                 "blitMasked: screen row outside the view");
}

// Released views would stop the program at the first row check, so getting past the two calls
// already shows that no row was looked at. One blit starts just past the right edge, and the other
// ends exactly at column 0.
TEST_F(BlitDeathTest, ABlitClippedAwayChecksNothing) {
    maskView.release();
    sheetView.release();
    blitMasked(WINDOW_WIDTH, 0, 0, 0, 4, 4);
    blitMasked(-4, 0, 0, 0, 4, 4);
    for (const std::uint16_t p : screen) {
        // Stops at the first changed pixel, since an EXPECT here could report one failure for each
        // of the 68000 pixels.
        ASSERT_EQ(p, BACKGROUND);
    }
}

} // namespace
