// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/sdl_scene.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/desktop_frame.h"
#include "app/frame_step.h"
#include "bench/frame_setup.h"
#include "bench/scene_plan.h"
#include "dice/board.h"
#include "render/scene.h"
#include "render/window_size.h"
#include "tests/support/game_dump.h"

namespace {

// The benchmarks' scene: the game's frame on the busy board, drawn by our
// code into a 340 x 200 software surface.
class BenchSceneTest : public ::testing::Test {
  protected:
    // The surface has to exist before setUpGameFrame can draw into it, and the pixels are copied
    // to ours at once, before a test steps or draws anything. The copy is the reference image that
    // later frames are compared with, and plan lists the blits of the same board.
    void SetUp() override {
        surface = createRgb565Surface(WINDOW_WIDTH, WINDOW_HEIGHT);
        board = setUpGameFrame(surface, bench);
        ours = packedPixels(surface);
        plan = sceneBlits(board);
    }
    void TearDown() override { SDL_FreeSurface(surface); }

    SDL_Surface* surface = nullptr;
    BenchGame bench;
    Game board;
    std::vector<std::uint16_t> ours;
    std::vector<SpriteBlit> plan;
};

TEST_F(BenchSceneTest, BoardIsFullWithEveryKindOfDieAndThePlayerOnOne) {
    EXPECT_EQ(board.diceCount, MAX_LIVE_DICE);
    // The die's state is used as the index, so the three states must have the values 0, 1 and 2. A
    // fourth state would write past the array.
    std::int32_t counts[3] = {};
    for (std::int32_t i = 0; i < board.diceCount; ++i) {
        ++counts[board.dicePool[static_cast<std::size_t>(i)].state];
    }
    EXPECT_GT(counts[Resting], 0);
    EXPECT_GT(counts[Rising], 0);
    EXPECT_GT(counts[Sinking], 0);
    const Die* under = dieAt(board, board.playerCell.x, board.playerCell.y);
    ASSERT_NE(under, nullptr) << "the preview needs the player on a die";
    EXPECT_EQ(under->state, Resting);
}

// The frames SDL's ways draw are the very frame the game draws, also when
// drawn again (SDL encodes its runs on the first blit).
TEST_F(BenchSceneTest, SdlWaysDrawExactlyOurImage) {
    SdlSheetScene sheetScene(plan);
    SdlSpriteScene spriteScene(plan);
    // The lambdas hold the two scenes by reference, so both must outlive this table. Each screen
    // pointer is taken before the first draw and read after every pass, so a scene has to keep
    // drawing into the same surface.
    const struct {
        const char* name;
        std::function<void()> draw;
        const SDL_Surface* screen;
    } ways[] = {
        {"one keyed sheet", [&] { sheetScene.draw(); }, sheetScene.screen()},
        {"one RLE surface per sprite", [&] { spriteScene.draw(); }, spriteScene.screen()},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (int pass = 0; pass < 2; ++pass) {
            way.draw();
            EXPECT_EQ(packedPixels(way.screen), ours) << "pass " << pass;
        }
    }
}

TEST_F(BenchSceneTest, ASecondOfFramesKeepsTheBoardFull) {
    for (std::int32_t frame = 0; frame < 1000; ++frame) {
        // The clock moves 1 ms before the step, so each of the 1000 frames sees a new time.
        ++bench.clock.ms;
        stepAndDrawFrame(bench);
        ASSERT_EQ(bench.game.diceCount, MAX_LIVE_DICE) << "frame " << frame;
    }
    EXPECT_NE(bench.game, board) << "a second of frames moves the dice on";
    // After putting the saved board back, the frame is drawn through windowPixels() but read back
    // from surface. The comparison therefore needs both to name the same pixels.
    bench.put(board);
    drawFrameInto(windowPixels(), bench.game);
    EXPECT_EQ(packedPixels(surface), ours) << "a copy of the board puts it back";
}

TEST(ScenePlanTest, StoredPixelsAreTheClippedRectangles) {
    const SheetRect top = topFaceRect(1);
    // The face is 33 x 19 and the screen 340 x 200. At x = -5, 28 columns remain; at y = -7, 12
    // rows remain; at (330, 190), 10 columns and 10 rows fit. At x = -40 the rectangle ends before
    // column 0, so nothing is stored.
    const struct {
        const char* name;
        std::int32_t x, y;
        std::int64_t stored;
    } cases[] = {
        {"inside", 100, 50, 33 * 19},
        {"off the left by 5", -5, 50, 28 * 19},
        {"off the top by 7", 100, -7, 33 * 12},
        {"off the right corner", 330, 190, 10 * 10},
        {"wholly off", -40, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedPixels({{top, c.x, c.y, false}}, 340, 200), c.stored);
    }
    // The rhombus's opaque spans, row by row.
    EXPECT_EQ(opaquePixels({{top, 100, 50, false}}, 340, 200), 2 + 5 + 9 + 12 + 16 + 20 + 23 + 26 +
                                                                   29 + 30 + 30 + 29 + 26 + 23 +
                                                                   19 + 16 + 12 + 9 + 5);
}

} // namespace
