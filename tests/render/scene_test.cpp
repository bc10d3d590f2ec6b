// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/scene.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "render/blit.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"
#include "tests/support/board_builder.h"
#include "tests/support/game_dump.h"
#include "tests/support/render_views.h"

namespace {

const std::vector<std::string> EMPTY_ROWS(7, ".......");

// The real 340 x 200 screen, the real art and mask, a cleared board.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { views->bind(); }
    void TearDown() override { resetViews(); }

    void drawFresh() {
        screenView.fill(0);
        drawScene(game);
    }

    std::uint16_t at(std::int32_t x, std::int32_t y) const { return views->at(x, y); }

    // Whether the screen shows the sprite of sheet rectangle `r` with its
    // top-left at (x, y), `red` ORed in: every opaque pixel in rows from
    // `fromRow` of the sprite on.
    ::testing::AssertionResult showsSprite(SheetRect r, std::int32_t x, std::int32_t y,
                                           std::uint16_t red = 0, std::int32_t fromRow = 0) const {
        std::int32_t opaque = 0;
        for (std::int32_t row = fromRow; row < r.h; ++row) {
            for (std::int32_t col = 0; col < r.w; ++col) {
                const std::uint16_t art = pristineAt(r.x + col, r.y + row);
                if (art == SHEET_KEY) {
                    continue;
                }
                ++opaque;
                const std::int32_t sx = x + col;
                const std::int32_t sy = y + row;
                if (sx < 0 || sx >= WINDOW_WIDTH || sy < 0 || sy >= WINDOW_HEIGHT) {
                    continue;
                }
                if (at(sx, sy) != (art | red)) {
                    return ::testing::AssertionFailure()
                           << "sprite pixel " << col << "," << row << " at screen " << sx << ","
                           << sy << " is " << at(sx, sy) << ", not " << (art | red);
                }
            }
        }
        if (opaque == 0) {
            return ::testing::AssertionFailure() << "no opaque pixel to compare";
        }
        return ::testing::AssertionSuccess();
    }

    bool anyLit(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                if (at(x, y) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<GameViews> views = std::make_unique<GameViews>();
    Game game = freshGameAt(0);
};

TEST_F(SceneTest, CellToScreenFollowsTheScreenSize) {
    const struct {
        std::int32_t x, y;
        Point want;
    } cells[] = {
        {0, 0, {160, 50}},  {6, 0, {268, 98}},  {0, 6, {76, 116}},
        {6, 6, {184, 164}}, {9, 5, {252, 177}}, {-1, -2, {170, 20}},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        EXPECT_EQ(cellToScreen(c.x, c.y), c.want);
    }

    // Halves and quarters truncate; a far-off cell stays far off instead of wrapping.
    screenView.width = 101;
    screenView.height = 43;
    EXPECT_EQ(cellToScreen(0, 0), (Point{40, 10}));
    EXPECT_EQ(cellToScreen(1, 1), (Point{44, 29}));
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t small = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(cellToScreen(big, small), (Point{big, small}));
}

TEST_F(SceneTest, AnEmptyBoardShowsFloorTilesAndTheFigureOnTheFloor) {
    game = buildBoard(EMPTY_ROWS);
    game.playerCell.set(0, 0);
    drawFresh();
    // The middle of every tile is floor colour.
    for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
        for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
            const Point a = cellToScreen(x, y);
            EXPECT_EQ(at(a.x - 3, a.y - 10), 0x87FF) << "tile " << x << "," << y;
        }
    }
    // The front tile, drawn last, whole: its bottom row is anchor y - 1.
    EXPECT_TRUE(showsSprite(topFaceRect(7), 184 - 19, 164 - 19));
    // The figure without lift: from anchor y - 38.
    EXPECT_TRUE(showsSprite(PLAYER_RECT, 160 - 19, 50 - 38));
    EXPECT_FALSE(anyLit(226, 130, WINDOW_WIDTH - 1, WINDOW_HEIGHT - 1)) << "no preview";
}

// drawDie alone on the screen, its neighbours only passed in: a side shows
// unless the die and that neighbour both rest. Rising and sinking dice here
// are at the point where their offset is 0.
TEST_F(SceneTest, ASideIsLeftOutOnlyBetweenTwoRestingDice) {
    enum Kind { NoDie, Rests, Rises, Sinks };
    const struct {
        Kind die, nextY, nextX;
        bool left, right;
    } cases[] = {
        {Rests, NoDie, NoDie, true, true},  {Rests, Rests, Rests, false, false},
        {Rests, Rests, NoDie, false, true}, {Rests, NoDie, Rests, true, false},
        {Rests, Rises, Sinks, true, true},  {Rests, Sinks, Rests, true, false},
        {Rises, Rests, Rests, true, true},  {Sinks, Rests, Rests, true, true},
    };
    const Point cell = {3, 3};
    auto make = [&](Kind k) {
        Die d;
        d.faces = facesShowing(4);
        d.cell = cell;
        d.state = k == Rises ? Rising : k == Sinks ? Sinking : Resting;
        d.progress = k == Rises ? 0x10000 : 0;
        return d;
    };
    const Point a = cellToScreen(3, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "die " << c.die << ", +y " << c.nextY << ", +x " << c.nextX);
        const Die d = make(c.die);
        const Die ny = make(c.nextY);
        const Die nx = make(c.nextX);
        screenView.fill(0);
        drawDie(&d, cell, c.nextY == NoDie ? nullptr : &ny, c.nextX == NoDie ? nullptr : &nx);
        // Below the top face: the left side to the left of the anchor, the right side from it.
        EXPECT_EQ(anyLit(a.x - 19, a.y - 19, a.x - 1, a.y - 1), c.left) << "left side";
        EXPECT_EQ(anyLit(a.x, a.y - 19, a.x + 13, a.y - 1), c.right) << "right side";
        EXPECT_TRUE(anyLit(a.x - 19, a.y - 38, a.x + 13, a.y - 20)) << "top";
    }
    screenView.fill(0);
    drawDie(nullptr, cell, nullptr, nullptr);
    EXPECT_FALSE(anyLit(0, 0, WINDOW_WIDTH - 1, WINDOW_HEIGHT - 1));
}

// The cell passed in places the die, not the die's own: the same picture,
// moved by the anchors' difference.
TEST_F(SceneTest, ADieIsDrawnAtTheCellItIsGiven) {
    Die d;
    d.faces = facesShowing(2);
    d.cell.set(3, 3);
    const Point a = cellToScreen(1, 5);
    screenView.fill(0);
    drawDie(&d, Point{1, 5}, nullptr, nullptr);
    EXPECT_TRUE(showsSprite(topFaceRect(2), a.x - 19, a.y - 38));
    EXPECT_TRUE(showsSprite(leftSideRect(d.faces[2]), a.x - 19, a.y - 28, 0, 10));
    EXPECT_TRUE(showsSprite(rightSideRect(d.faces[3]), a.x, a.y - 31, 0, 12));
    const Point own = cellToScreen(3, 3);
    EXPECT_FALSE(anyLit(own.x - 19, own.y - 38, own.x + 13, own.y - 1))
        << "nothing at its own cell";
}

TEST_F(SceneTest, DiceOnTheBoardsFrontEdgesShowTheirOuterSides) {
    game =
        buildBoard({".......", ".......", ".....22", ".......", ".......", ".......", "..33..."});
    game.playerCell.set(0, 0);
    drawFresh();
    const Die* right = dieAt(game, 6, 2);
    const Die* left = dieAt(game, 2, 6);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    const Point r = cellToScreen(6, 2);
    const Point l = cellToScreen(2, 6);
    // Rows below the top face, which covers the sides' upper rows.
    EXPECT_TRUE(showsSprite(rightSideRect(right->faces[3]), r.x, r.y - 31, 0, 12)) << "x = 6";
    EXPECT_TRUE(showsSprite(leftSideRect(left->faces[2]), l.x - 19, l.y - 28, 0, 10)) << "y = 6";
}

// The same board with one die resting, then sinking at progress 0 (so in
// the same place): the screens differ exactly by the red field, and only
// where that die is drawn.
TEST_F(SceneTest, OnlySinkingDiceAreTinted) {
    const std::vector<std::string> rows = {"1......", ".a.....", ".......", "...1...",
                                           ".......", ".....5.", "......."};
    game = buildBoard(rows);
    game.playerCell.set(4, 4);
    drawFresh();
    const auto resting = views->screen;
    ASSERT_FALSE(tintRed);

    dieAt(game, 3, 3)->state = Sinking;
    drawFresh();
    EXPECT_FALSE(tintRed) << "cleared after the die";
    const Point a = cellToScreen(3, 3);
    std::int32_t tinted = 0;
    for (std::int32_t y = 0; y < WINDOW_HEIGHT; ++y) {
        for (std::int32_t x = 0; x < WINDOW_WIDTH; ++x) {
            const std::uint16_t before = resting[static_cast<std::size_t>(y * WINDOW_WIDTH + x)];
            if (at(x, y) == before) {
                continue;
            }
            ++tinted;
            const bool onDie = x >= a.x - 19 && x <= a.x + 13 && y >= a.y - 38 && y <= a.y - 1;
            EXPECT_TRUE(onDie) << "pixel " << x << "," << y << " changed";
            EXPECT_EQ(at(x, y), before | 0xF800) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(tinted, 300);
    EXPECT_TRUE(showsSprite(topFaceRect(1), a.x - 19, a.y - 38, 0xF800)) << "the whole top";
}

TEST_F(SceneTest, ThePreviewShowsTheWholeDieUnderThePlayer) {
    game =
        buildBoard({".......", ".......", ".......", "...11..", "...1...", ".......", "......."});
    game.playerCell.set(3, 3);
    Die* under = dieAt(game, 3, 3);
    drawFresh();
    EXPECT_EQ(under->cell, (Point{3, 3}));
    EXPECT_EQ(dieAt(game, 3, 3), under);
    // Anchor (252, 177): top face at columns 233 .. 265 and rows 139 .. 157,
    // both sides below it although the die rests between two resting dice.
    EXPECT_TRUE(showsSprite(topFaceRect(under->faces[0]), 233, 139));
    EXPECT_TRUE(showsSprite(leftSideRect(under->faces[2]), 233, 149, 0, 10));
    EXPECT_TRUE(showsSprite(rightSideRect(under->faces[3]), 252, 146, 0, 12));

    // A sinking die is previewed tinted and offset like itself: 9 pixels down
    // at half way.
    under->state = Sinking;
    under->progress = 0x8000;
    drawFresh();
    EXPECT_EQ(under->cell, (Point{3, 3}));
    EXPECT_TRUE(showsSprite(topFaceRect(under->faces[0]), 233, 148, 0xF800));
}

// Every kind of die, the player on one and the preview: the listed blits,
// drawn one by one, are the scene, and listing them draws nothing.
TEST_F(SceneTest, TheListedBlitsDrawExactlyTheScene) {
    game =
        buildBoard({"1..4...", ".a.....", "..C2...", "...3b..", "....E..", ".....6.", "2.....5"});
    dieAt(game, 1, 1)->progress = 0x8000;
    dieAt(game, 4, 4)->progress = 0x4000;
    game.playerCell.set(3, 3);
    drawFresh();
    const auto scene = views->screen;

    views->screen.fill(0x1234);
    const std::vector<SpriteBlit> blits = sceneBlits(game);
    EXPECT_TRUE(std::all_of(views->screen.begin(), views->screen.end(),
                            [](std::uint16_t p) { return p == 0x1234; }));
    EXPECT_FALSE(tintRed);

    screenView.fill(0);
    std::int32_t tinted = 0;
    for (const SpriteBlit& b : blits) {
        tinted += b.tinted ? 1 : 0;
        drawBlit(b);
    }
    EXPECT_EQ(views->screen, scene);
    EXPECT_EQ(tinted, 6) << "the two sinking dice, all three sprites of each";
}

TEST_F(SceneTest, TheFigureOnADieAtTheBackCornerIsClippedAtTheTop) {
    game =
        buildBoard({"4......", ".......", ".......", ".......", ".......", ".......", "......."});
    game.playerCell.set(0, 0);
    drawFresh();
    // Anchor (160, 50), lift 19: the sprite's row 0 would be screen row -7.
    std::int32_t figurePixels = 0;
    for (std::int32_t y = 0; y < 12; ++y) {
        for (std::int32_t c = 0; c < PLAYER_RECT.w; ++c) {
            const std::uint16_t art = pristineAt(PLAYER_RECT.x + c, PLAYER_RECT.y + y + 7);
            figurePixels += art != SHEET_KEY ? 1 : 0;
            EXPECT_EQ(at(141 + c, y), art == SHEET_KEY ? 0 : art) << "column " << c << " row " << y;
        }
    }
    EXPECT_GT(figurePixels, 0);
    EXPECT_TRUE(showsSprite(PLAYER_RECT, 141, -7, 0, 7));
}

TEST_F(SceneTest, TheFigureRidesUpWithARisingDie) {
    game =
        buildBoard({".......", ".......", ".......", "...c...", ".......", ".......", "......."});
    game.playerCell.set(3, 3);
    dieAt(game, 3, 3)->progress = 0x8000; // half risen: drawn 10 pixels low
    drawFresh();
    const Point a = cellToScreen(3, 3);
    EXPECT_TRUE(showsSprite(PLAYER_RECT, a.x - 19, a.y + 10 - 19 - 38));
}

// Back to front: on one diagonal, (3, 2) comes after (2, 3), and their sides
// meet in one screen column; the figure comes right after its own cell.
TEST_F(SceneTest, LaterCellsCoverEarlierOnes) {
    game =
        buildBoard({".......", ".......", ".......", "..C....", ".......", ".......", "......."});
    game.playerCell.set(6, 6);
    drawFresh();
    // (2, 3)'s tinted right edge, column 167, rows 69 .. 88 ...
    ASSERT_EQ(at(167, 75), 0xF800);
    // ... is the black left edge of (3, 2) once that die is there.
    placeDie(game, 3, 2, 5);
    drawFresh();
    for (std::int32_t y = 70; y <= 88; ++y) {
        EXPECT_EQ(at(167, y), 0x0000) << "row " << y;
    }

    // The figure on the floor of (3, 3) covers the die behind it and is
    // covered by the die in front of it.
    game =
        buildBoard({".......", ".......", "...2...", "...*...", "...6...", ".......", "......."});
    drawFresh();
    const Point a = cellToScreen(3, 3);
    auto figureAt = [&](std::int32_t x, std::int32_t y) {
        return pristineAt(PLAYER_RECT.x + x - (a.x - 19), PLAYER_RECT.y + y - (a.y - 38));
    };
    // (a.x, a.y - 33) is on the left side of the die at (3, 2), which lies behind.
    const SheetRect behind = leftSideRect(dieAt(game, 3, 2)->faces[2]);
    const std::uint16_t behindSide = pristineAt(behind.x + 5, behind.y + 6);
    ASSERT_NE(figureAt(a.x, a.y - 33), SHEET_KEY);
    ASSERT_NE(figureAt(a.x, a.y - 33), behindSide);
    EXPECT_EQ(at(a.x, a.y - 33), figureAt(a.x, a.y - 33)) << "over the die behind";
    // (a.x - 9, a.y - 20) is on the top of the die at (3, 4), in front.
    const std::uint16_t frontTop = pristineAt(topFaceRect(6).x + 24, 7);
    ASSERT_NE(figureAt(a.x - 9, a.y - 20), SHEET_KEY);
    ASSERT_NE(figureAt(a.x - 9, a.y - 20), frontTop);
    EXPECT_EQ(at(a.x - 9, a.y - 20), frontTop) << "under the die in front";
}

} // namespace
