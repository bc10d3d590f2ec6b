#include "app/main_loop.h"

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/video.h"
#include "dice/board.h"
#include "render/image_view.h"
#include "tests/support/board_builder.h"
#include "tests/support/fake_clock.h"

namespace {

SDL_Event keyEvent(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// A real SDL video surface under the dummy driver, the first frame already
// run (it starts a game of its own), then an empty board with the player on
// the floor in the middle.
class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(initVideo()) << SDL_GetError();
        fpsProbeStart = -1;
        fpsProbeFrames = -1;
        if (sheetView.width == 0) {
            runFrame();
        }
        clearBoard();
        playerCell.set(3, 3);
        SDL_Event stale;
        while (SDL_PollEvent(&stale) != 0) {
        }
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(MainLoopTest, EachKeyActsOnOneEdgeOnly) {
    enum Effect { Nothing, Quit, Restart, ProbeStart };
    const struct {
        Uint8 type;
        SDLKey sym;
        Effect effect;
        Point player;
    } cases[] = {
        {SDL_KEYUP, SDLK_ESCAPE, Quit, {3, 3}},    {SDL_KEYDOWN, SDLK_ESCAPE, Nothing, {3, 3}},
        {SDL_KEYDOWN, SDLK_n, Restart, {3, 3}},    {SDL_KEYUP, SDLK_n, Nothing, {3, 3}},
        {SDL_KEYUP, SDLK_r, Restart, {3, 3}},      {SDL_KEYDOWN, SDLK_r, Nothing, {3, 3}},
        {SDL_KEYDOWN, SDLK_f, ProbeStart, {3, 3}}, {SDL_KEYDOWN, SDLK_UP, Nothing, {3, 2}},
        {SDL_KEYDOWN, SDLK_DOWN, Nothing, {3, 4}}, {SDL_KEYDOWN, SDLK_RIGHT, Nothing, {4, 3}},
        {SDL_KEYDOWN, SDLK_LEFT, Nothing, {2, 3}}, {SDL_KEYUP, SDLK_UP, Nothing, {3, 3}},
        {SDL_KEYUP, SDLK_LEFT, Nothing, {3, 3}},   {SDL_KEYDOWN, SDLK_SPACE, Nothing, {3, 3}},
        {SDL_KEYUP, SDLK_q, Nothing, {3, 3}},      {SDL_KEYDOWN, SDLK_RETURN, Nothing, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.type == SDL_KEYDOWN ? "press " : "release ") << c.sym);
        clearBoard();
        playerCell.set(3, 3);
        fpsProbeStart = -1;
        fakeClockMs = 777;
        LoopState loop;
        handleEvent(keyEvent(c.type, c.sym), loop);
        EXPECT_EQ(loop.quitRequested, c.effect == Quit);
        EXPECT_EQ(diceCount, c.effect == Restart ? 24 : 0);
        EXPECT_EQ(fpsProbeStart, c.effect == ProbeStart ? 777 : -1);
        if (c.effect != Restart) {
            EXPECT_EQ(playerCell, c.player);
        }
    }
}

TEST_F(MainLoopTest, ModifiersDoNotChangeTheKey) {
    LoopState loop;
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_n, KMOD_LSHIFT), loop);
    EXPECT_EQ(diceCount, 24);
}

TEST_F(MainLoopTest, WindowCloseQuitsAndOtherEventsAreIgnored) {
    LoopState loop;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    handleEvent(motion, loop);
    EXPECT_FALSE(loop.quitRequested);
    handleEvent(quitEvent(), loop);
    EXPECT_TRUE(loop.quitRequested);
}

TEST_F(MainLoopTest, ProbeReportsFramesPerSecondAndRearms) {
    LoopState loop;
    loop.frameCount = 10;
    fakeClockMs = 1000;
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    loop.frameCount = 70;
    fakeClockMs = 2000;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS = 60\n");
    EXPECT_EQ(fpsProbeStart, -1);

    // A second measurement starts afresh.
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    loop.frameCount = 71;
    fakeClockMs = 2003;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS = 333.333\n");
}

TEST_F(MainLoopTest, ProbeInOneMillisecondDividesByZeroQuietly) {
    LoopState loop;
    fakeClockMs = 500;
    loop.frameCount = 3;
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    loop.frameCount = 4;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS = inf\n");

    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    const std::string noFrames = testing::internal::GetCapturedStdout();
    EXPECT_NE(noFrames.find("nan"), std::string::npos) << noFrames;
}

TEST_F(MainLoopTest, ReleaseOfFWithoutAPressIsIgnored) {
    LoopState loop;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(MainLoopTest, EventsBehindAQuitStillActBeforeTheLastFrame) {
    SDL_Event quit = quitEvent();
    SDL_Event right = keyEvent(SDL_KEYDOWN, SDLK_RIGHT);
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    ASSERT_EQ(SDL_PushEvent(&right), 0);
    gameStart = static_cast<std::int32_t>(fakeClockMs);

    testing::internal::CaptureStdout();
    runMainLoop();
    // The clock stood still, so the one frame took 0 s.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fps=inf\n");
    EXPECT_EQ(playerCell, (Point{4, 3}));
    SDL_Event leftover;
    EXPECT_EQ(SDL_PollEvent(&leftover), 0) << "the queue was drained";
}

} // namespace
