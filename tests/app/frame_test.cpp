// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame.h"

#include <algorithm>
#include <dlfcn.h>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/caption.h"
#include "app/desktop/desktop_frame.h"
#include "app/frame_step.h"
#include "app/owned_text.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/game_step.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"
#include "tests/support/board_builder.h"
#include "tests/support/event_feed.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

// A surface that SDL says must be locked, whose lock the test decides: this
// program's own SDL_LockSurface, SDL_UnlockSurface and SDL_Flip stand in for
// SDL's for it and pass every other surface on.
SDL_Surface* lockedSurface = nullptr;
bool lockFails = false;
int unlockCalls = 0;
int flipCalls = 0;

template <typename Function> Function sdlDefinition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int SDL_LockSurface(SDL_Surface* surface) {
    // The null check matters because lockedSurface is itself null outside the lock test, and a
    // null surface would otherwise match it.
    if (surface != nullptr && surface == lockedSurface) {
        return lockFails ? -1 : 0;
    }
    return sdlDefinition<int (*)(SDL_Surface*)>("SDL_LockSurface")(surface);
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    if (surface != nullptr && surface == lockedSurface) {
        ++unlockCalls;
        return;
    }
    sdlDefinition<void (*)(SDL_Surface*)>("SDL_UnlockSurface")(surface);
}

int SDL_Flip(SDL_Surface* surface) {
    if (surface != nullptr && surface == lockedSurface) {
        ++flipCalls;
        return 0;
    }
    return sdlDefinition<int (*)(SDL_Surface*)>("SDL_Flip")(surface);
}

namespace {

// A real dummy-driver window, and an empty board, zeroed frame timers and
// the clock at 10 s with a game started there, past the first frame's set-up.
class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(initVideo()) << SDL_GetError();
        // The fixture's game is already started at 10000, and a first frame still due would start
        // another over it.
        loop.firstFrameDue = false;
    }
    void TearDown() override { SDL_Quit(); }

    // Sets the clock to an absolute time rather than moving it on, so a test can jump any distance
    // in a single frame.
    void frameAt(std::uint32_t clockMs) {
        clock.ms = clockMs;
        runFrame(game, loop, DESKTOP_FRAME, clock);
    }

    Game game = freshGameAt(10000);
    LoopState loop;
    FakeClock clock{10000};
};

// The sheet is set up once for the program, by whichever frame comes first;
// the first game once for the loop, by its first frame.
TEST_F(FrameTest, FirstFrameSetsUpTheSheetAndStartsAGame) {
    // A loop state of its own, because SetUp has already cleared the flag in the fixture's.
    LoopState fresh;
    clock.ms = 1234;
    clock.reads = 0;
    runFrame(game, fresh, DESKTOP_FRAME, clock);
    EXPECT_EQ(sheetView.pixels, spriteSheetPixels.data());
    EXPECT_EQ(sheetView.width, 240);
    EXPECT_EQ(sheetView.height, 64);
    EXPECT_EQ(sheetView.pitch, 240);
    EXPECT_FALSE(sheetView.ownsPixels);
    EXPECT_EQ(maskView.width, 240);
    EXPECT_TRUE(maskView.ownsPixels);
    EXPECT_FALSE(fresh.firstFrameDue);
    EXPECT_EQ(game.lastTick, 1234);
    EXPECT_EQ(game.diceCount, 24);
    EXPECT_EQ(game.gameStart, 1234);
    EXPECT_EQ(clock.reads, 4) << "the last tick, the new game's two, the frame's";

    const std::int32_t firstStart = game.gameStart;
    clock.ms = 1300;
    runFrame(game, fresh, DESKTOP_FRAME, clock);
    EXPECT_EQ(game.gameStart, firstStart) << "no later frame starts a game";
    // One more than the four before: a later frame reads the clock once.
    EXPECT_EQ(clock.reads, 5);
}

TEST_F(FrameTest, CaptionShowsScoreAndTimeLeftThenGameOver) {
    // The time is 180000 less the elapsed ms, cut to whole seconds and shown without a leading
    // zero: 65999 ms left is 65 s, so 1:5. With 999 ms left that gives 0 s, and the caption
    // already says the game is over.
    const struct {
        std::uint32_t sinceStartMs;
        std::int32_t score;
        const char* caption;
    } cases[] = {
        {0, 0, "Pipstorm - Score: 0 - Time: 3:0"},
        {1, 0, "Pipstorm - Score: 0 - Time: 2:59"},
        {180000 - 65000, 42, "Pipstorm - Score: 42 - Time: 1:5"},
        {180000 - 65999, 42, "Pipstorm - Score: 42 - Time: 1:5"},
        {180000 - 1000, 7, "Pipstorm - Score: 7 - Time: 0:1"},
        {180000 - 999, 7, "Game Over - N for New Game"},
        {180000 - 1, 7, "Game Over - N for New Game"},
        {180000, 7, "Game Over - N for New Game"},
        {500000, 7, "Game Over - N for New Game"},
        // A fresh signed reading of the clock would bring the game back here.
        {0x80000000u + 181648u, 7, "Game Over - N for New Game"},
        {0xFFFFFFFFu, 7, "Game Over - N for New Game"},
    };
    // Every row runs on the same game, so the order counts: once a row has ended the game, the
    // later ones show that it stays ended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sinceStartMs);
        game.score = c.score;
        // The sum is unsigned and wraps: the last row gives 10000 + 0xFFFFFFFF = 9999, one ms
        // before the game's start, and must still read as over.
        frameAt(10000u + c.sinceStartMs);
        EXPECT_EQ(currentCaption(), c.caption);
        OwnedText built;
        buildCaption(built, game);
        EXPECT_STREQ(built.chars(), c.caption);
    }
}

TEST_F(FrameTest, ClockPastTwoToThe31StillRunsTheGame) {
    // The start still fits a signed 32-bit value, and the frame 0x2000 ms later lands on
    // 0x80001000, which does not. The difference is still 8192 ms, which leaves 171808 ms, or
    // 2:51.
    const std::uint32_t start = 0x7FFFF000u;
    game.gameStart = static_cast<std::int32_t>(start);
    game.lastTick = game.gameStart;
    Die& rising = placeDie(game, 1, 1, 2, Rising);
    rising.stateStart = game.gameStart;
    frameAt(start + 0x2000u); // past 2^31: the ticks read as negative
    EXPECT_EQ(rising.state, Resting) << "8192 ms finish a rise";
    EXPECT_NE(currentCaption().find("Time: 2:51"), std::string::npos) << currentCaption();
}

TEST_F(FrameTest, SurfaceThatCannotBeLockedGetsNoPixelAndNoFlip) {
    // Kept so that the real window can be put back before the test's own surface is freed.
    SDL_Surface* window = videoSurface;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 340, 200, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(surface, nullptr);
    surface->flags |= SDL_RLEACCEL; // what makes SDL ask for a lock
    ASSERT_TRUE(SDL_MUSTLOCK(surface));
    auto* pixels = static_cast<std::uint16_t*>(surface->pixels);
    // The pitch is in bytes and a pixel takes two, so this counts 340 * 200 = 68000 pixels.
    const std::size_t count = static_cast<std::size_t>(surface->pitch / 2) * 200;
    // A filler value in every pixel, so that a single write during the failed frame would lower
    // the count checked below.
    std::fill(pixels, pixels + count, std::uint16_t{0xABCD});
    lockedSurface = surface;
    videoSurface = surface;
    // Gives the step something to move, so its progress shows that the rules ran although nothing
    // could be drawn.
    placeDie(game, 3, 3, 4, Rising);
    unlockCalls = 0;
    flipCalls = 0;

    lockFails = true;
    frameAt(10000 + 1000);
    EXPECT_EQ(game.gameNow, 11000) << "the game still steps";
    EXPECT_GT(game.dicePool[0].progress, 0);
    EXPECT_EQ(currentCaption(), "Pipstorm - Score: 0 - Time: 2:59");
    EXPECT_EQ(std::count(pixels, pixels + count, std::uint16_t{0xABCD}),
              static_cast<std::ptrdiff_t>(count))
        << "no pixel written";
    // An unlock may only follow a lock that succeeded.
    EXPECT_EQ(unlockCalls, 0);
    EXPECT_EQ(flipCalls, 0);

    // The same surface with a lock that works: this shows that the failed lock alone held back the
    // drawing, and that one frame unlocks and flips once.
    lockFails = false;
    frameAt(10000 + 2000);
    EXPECT_EQ(pixels[0], 0) << "a locked surface is cleared and drawn";
    EXPECT_EQ(unlockCalls, 1);
    EXPECT_EQ(flipCalls, 1);

    videoSurface = window;
    lockedSurface = nullptr;
    // The flag was set by hand with no RLE encoding behind it, so it comes off before SDL frees
    // the surface.
    surface->flags &= ~static_cast<Uint32>(SDL_RLEACCEL);
    SDL_FreeSurface(surface);
}

TEST_F(FrameTest, ScreenViewTakesItsPitchFromTheSurface) {
    SDL_Surface* window = videoSurface;
    // An odd width makes the pitch differ from the width: 339 pixels take 678 bytes, which SDL
    // pads to 680, or 340 pixels.
    SDL_Surface* padded =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 339, 200, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(padded, nullptr);
    ASSERT_EQ(padded->pitch, 680) << "rows padded to four bytes";
    auto* pixels = static_cast<std::uint16_t*>(padded->pixels);
    // Visible columns end at 338. Drawing that took the width for the pitch would start row 1 on
    // this very pixel and overwrite it.
    pixels[339] = 0xABCD; // the padding of row 0
    videoSurface = padded;
    stepWithSetUp(game, loop, clock);
    drawFrameInto(windowPixels(), game);
    // Put back before the checks, as screenView keeps the values it was given for the padded
    // surface.
    videoSurface = window;
    EXPECT_EQ(screenView.pitch, 340);
    EXPECT_EQ(screenView.width, 339);
    EXPECT_EQ(pixels[339], 0xABCD) << "padding untouched";
    // Row 1 starts at index 340, one full pitch in, so this is its column 5.
    EXPECT_EQ(pixels[340 + 5], 0) << "row 1 cleared";
    SDL_FreeSurface(padded);
}

TEST(OwnedTextTest, BuildsTextsWithoutSpareCapacity) {
    OwnedText text;
    EXPECT_STREQ(text.chars(), "");
    text = "Score: ";
    OwnedText number;
    // Written as a subtraction because 2147483648 does not fit an int before the minus applies. It
    // is the longest text an int can give, at 11 characters.
    number.fromInt(-2147483647 - 1);
    text.append(number.chars());
    EXPECT_STREQ(text.chars(), "Score: -2147483648");
    // Reuses the object that held the long number, so nothing of the old text may remain after the
    // shorter one.
    number.fromInt(0);
    EXPECT_STREQ(number.chars(), "0");
}

} // namespace
