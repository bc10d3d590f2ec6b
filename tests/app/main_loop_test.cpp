// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/main_loop.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/desktop_loop.h"
#include "app/event_table.h"
#include "app/video.h"
#include "dice/board.h"
#include "tests/support/board_builder.h"
#include "tests/support/event_feed.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

// A real SDL video surface under the dummy driver, and an empty board with
// the player on the floor in the middle, past the first frame's set-up (which
// would start a game of its own).
class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEventFeed();
        ASSERT_TRUE(initVideo()) << SDL_GetError();
        game.playerCell.set(3, 3);
        loop.firstFrameDue = false;
        SDL_Event stale;
        while (SDL_PollEvent(&stale) != 0) {
        }
    }
    void TearDown() override {
        resetEventFeed();
        SDL_Quit();
    }

    // An event through the event table, as the loop's drain handles it.
    void handleEvent(const SDL_Event& event, LoopState& in) {
        perform(actionOf(event), game, in, clock);
    }

    Game game = freshGameAt(0);
    LoopState loop;
    FakeClock clock;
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
        game = freshGameAt(0);
        game.playerCell.set(3, 3);
        clock.ms = 777;
        LoopState loop;
        handleEvent(keyEvent(c.type, c.sym), loop);
        EXPECT_EQ(loop.quitRequested, c.effect == Quit);
        EXPECT_EQ(game.diceCount, c.effect == Restart ? 24 : 0);
        EXPECT_EQ(loop.fpsProbeStart, c.effect == ProbeStart ? 777 : -1);
        if (c.effect != Restart) {
            EXPECT_EQ(game.playerCell, c.player);
        }
    }
}

TEST_F(MainLoopTest, ModifiersDoNotChangeTheKey) {
    LoopState loop;
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_n, KMOD_LSHIFT), loop);
    EXPECT_EQ(game.diceCount, 24);
}

TEST_F(MainLoopTest, WindowCloseQuitsAndOtherEventsAreIgnored) {
    LoopState loop;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // The ignored event goes first, while the flag is still false; after the close event nothing
    // would show whether the motion had set it.
    handleEvent(motion, loop);
    EXPECT_FALSE(loop.quitRequested);
    handleEvent(quitEvent(), loop);
    EXPECT_TRUE(loop.quitRequested);
}

TEST_F(MainLoopTest, ProbeReportsFramesPerSecondAndRearms) {
    LoopState loop;
    loop.frameCount = 10;
    clock.ms = 1000;
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    loop.frameCount = 70;
    clock.ms = 2000;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS = 60\n");
    EXPECT_EQ(loop.fpsProbeStart, -1);

    // A second measurement starts afresh.
    handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
    loop.frameCount = 71;
    clock.ms = 2003;
    testing::internal::CaptureStdout();
    handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS = 333.333\n");
}

TEST_F(MainLoopTest, ProbeInOneMillisecondDividesByZeroQuietly) {
    LoopState loop;
    clock.ms = 500;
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

// SDL's ticks are an unsigned 32-bit count: whatever the gap between two of
// them, up to 2^32 - 1 ms and across the count's wrap, both rates measure it
// forwards and are never negative.
TEST_F(MainLoopTest, RatesMeasureEveryGapForwards) {
    const struct {
        std::uint32_t startMs;
        std::uint32_t endMs;
        std::int32_t frames;
        const char* probeLine;
        const char* loopLine;
    } cases[] = {
        {1000, 1000 + 0x7FFFFFFFu, 128849018, "FPS = 60\n", "fps=60\n"},
        {1000, 1000 + 0x80000000u, 1000, "FPS = 0.000465661\n", "fps=0.000465661\n"},
        {1000, 1000 + 0x80000001u, 64424509, "FPS = 30\n", "fps=30\n"},
        {0xFFFFFE0Cu, 500, 60, "FPS = 60\n", "fps=60\n"}, // 1000 ms across the wrap
        {0xFFFFFC18u, 0x80000000u + 1000, 128849018, "FPS = 59.9999\n", "fps=59.9999\n"},
        {5, 4, 2147483647, "FPS = 500\n", "fps=500\n"}, // the longest gap, 2^32 - 1 ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startMs << " ms to " << c.endMs << " ms");
        LoopState loop;
        clock.ms = c.startMs;
        loop.loopStart = clock.nowMs();
        handleEvent(keyEvent(SDL_KEYDOWN, SDLK_f), loop);
        clock.ms = c.endMs;
        loop.frameCount = c.frames;
        testing::internal::CaptureStdout();
        handleEvent(keyEvent(SDL_KEYUP, SDLK_f), loop);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.probeLine);
        testing::internal::CaptureStdout();
        reportLoopRate(loop, clock);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.loopLine);
    }
}

TEST_F(MainLoopTest, EventsBehindAQuitStillActBeforeTheLastFrame) {
    SDL_Event quit = quitEvent();
    SDL_Event right = keyEvent(SDL_KEYDOWN, SDLK_RIGHT);
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    ASSERT_EQ(SDL_PushEvent(&right), 0);
    game.gameStart = static_cast<std::int32_t>(clock.ms);

    testing::internal::CaptureStdout();
    runMainLoop(game, loop, clock);
    // The clock stood still, so the one frame took 0 s.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fps=inf\n");
    EXPECT_EQ(game.playerCell, (Point{4, 3}));
    SDL_Event leftover;
    EXPECT_EQ(SDL_PollEvent(&leftover), 0) << "the queue was drained";
}

constexpr std::size_t STORM_SIZE = 10000;

// Mostly arrow presses, which roll, push and game.score on a full board, with their
// releases, restarts by N and R, ignored events, and one quit at quitAt.
std::vector<SDL_Event> stormEvents(std::size_t quitAt, const SDL_Event& quit) {
    // The seed is fixed and the C++ standard lays down the raw output of mt19937, so a storm is
    // the same on each run and platform. The library's distributions give no such promise, hence
    // the plain remainders.
    std::mt19937 pick(20250611);
    const SDLKey arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT};
    std::vector<SDL_Event> events;
    while (events.size() < STORM_SIZE) {
        const std::uint32_t roll = pick() % 100;
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        // The quit replaces whatever the roll would have given. quitAt must be below STORM_SIZE,
        // or the storm holds no quit.
        if (events.size() == quitAt) {
            events.push_back(quit);
        } else if (roll == 0) {
            events.push_back(keyEvent(SDL_KEYDOWN, SDLK_n));
        } else if (roll == 1) {
            events.push_back(keyEvent(SDL_KEYUP, SDLK_r));
        } else if (roll < 5) {
            events.push_back(motion);
        } else {
            // Rolls 5 to 69 are presses and 70 to 99 releases: 65 and 30 percent, beside 1 for N,
            // 1 for R and 3 for motion.
            events.push_back(keyEvent(roll < 70 ? SDL_KEYDOWN : SDL_KEYUP, arrows[pick() % 4]));
        }
    }
    return events;
}

// SDL 1.2 itself queues only 128 events; the drain must take any number. Each
// storm is also replayed through handleEvent alone, and the game must pass
// through the same states, event for event, with no frame in between.
TEST_F(MainLoopTest, StormOfEventsBeforeOneFrameIsHandledInOrder) {
    const struct {
        const char* name;
        SDL_Event quit;
        std::size_t quitAt;
    } cases[] = {
        {"window closed by the last event", quitEvent(), STORM_SIZE - 1},
        {"window closed midway", quitEvent(), STORM_SIZE / 2},
        {"Escape released midway", keyEvent(SDL_KEYUP, SDLK_ESCAPE), STORM_SIZE / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SDL_Event> storm = stormEvents(c.quitAt, c.quit);

        // A fresh game whose time is not up, on a clock that stands still
        // while the events are handled.
        const auto startStormGame = [this] {
            game = freshGameAt(50000);
            clock.ms = 50000;
            newGame(game, clock);
        };
        startStormGame();
        std::vector<Game> expected;
        expected.reserve(storm.size() + 1);
        expected.push_back(game);
        LoopState reference;
        for (const SDL_Event& event : storm) {
            handleEvent(event, reference);
            expected.push_back(game);
        }
        ASSERT_TRUE(reference.quitRequested);

        startStormGame();
        resetEventFeed();
        std::size_t seen = 0;
        std::string firstDifference;
        fedEvents.assign(storm.begin(), storm.end());
        beforePoll = [&, this] {
            const Game now = game;
            if (firstDifference.empty() && seen < expected.size() && now != expected[seen]) {
                firstDifference = "after " + std::to_string(seen) + " events:\n" +
                                  differences(expected[seen], now);
            }
            ++seen;
        };
        drainEnded = [this] { clock.ms += 1000; }; // the frame comes a second later
        testing::internal::CaptureStdout();
        runMainLoop(game, loop, clock);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "fps=1\n")
            << "one frame in one second, then the end";
        EXPECT_EQ(pollCount, static_cast<std::int64_t>(STORM_SIZE + 1))
            << "one drain: every event, then the empty answer";
        EXPECT_TRUE(fedEvents.empty());

        EXPECT_EQ(seen, expected.size());
        EXPECT_TRUE(firstDifference.empty())
            << "the game differs from its run through handleEvent alone " << firstDifference;
        resetEventFeed();
    }
}

} // namespace
