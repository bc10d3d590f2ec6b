// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/visible_time.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/clock.h"
#include "dice/game_step.h"
#include "dice/wrap_math.h"

namespace {

constexpr double DAY_MS = 86400000.0;
constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();

// What Emscripten's SDL_GetTicks reads when Date.now() advances as the page's
// time does: Date.now() is the wall clock's whole milliseconds, and the ticks
// are Date.now() less its value at SDL_Init, cut to 32 bits.
std::int32_t sdlTicks(double originMs, double sdlInitMs, double nowMs) {
    const double dateNow = std::floor(originMs + nowMs);
    const double since = dateNow - std::floor(originMs + sdlInitMs);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(since)));
}

TEST(VisibleTimeTest, WhileVisibleReadsWhatSdlTicksRead) {
    // Times in quarter milliseconds, which doubles hold exactly, so the
    // comparison is exact; the wall-clock origin falls at several points of
    // its millisecond, and the loop starts at several of its own.
    for (const double originMs : {1797937026060.0, 1797937026060.25, 1797937026060.5, 0.75}) {
        for (const double loopStartMs : {1184.0, 1184.25, 1184.75}) {
            SCOPED_TRACE(testing::Message() << "origin " << originMs << ", start " << loopStartMs);
            const double sdlInitMs = 1000.5;
            VisibleTime clock;
            clock.start(sdlTicks(originMs, sdlInitMs, loopStartMs), originMs, loopStartMs, false);
            double nowMs = loopStartMs;
            for (int frame = 0; frame < 2000; ++frame) {
                nowMs += 0.25 * (1 + frame % 70); // frames of 0.25 to 17.5 ms
                ASSERT_EQ(clock.ticksAt(nowMs), sdlTicks(originMs, sdlInitMs, nowMs))
                    << "at page time " << nowMs;
            }
        }
    }
}

TEST(VisibleTimeTest, HiddenTimeNeverCounts) {
    // Hidden for 1 ms up to a day, once or several times: each stays out.
    const std::vector<std::vector<double>> hides = {
        {1.0}, {0.25}, {12000.0}, {DAY_MS}, {1.0, 8000.0, DAY_MS, 3.5}, {5.0, 5.0, 5.0, 5.0, 5.0}};
    for (const auto& hiddenMs : hides) {
        SCOPED_TRACE(testing::Message()
                     << "first hide " << hiddenMs.front() << " ms of " << hiddenMs.size());
        VisibleTime clock;
        double nowMs = 500.0;
        clock.start(7000, 0.0, nowMs, false);
        std::int32_t visibleMs = 0;
        for (const double hidden : hiddenMs) {
            nowMs += 1000.0;
            visibleMs += 1000;
            clock.hide(nowMs);
            EXPECT_EQ(clock.ticksAt(nowMs + hidden / 2), 7000 + visibleMs) << "still while hidden";
            nowMs += hidden;
            clock.show(nowMs);
            EXPECT_EQ(clock.ticksAt(nowMs), 7000 + visibleMs) << "on again where it stopped";
        }
        EXPECT_EQ(clock.ticksAt(nowMs + 250.0), 7000 + visibleMs + 250);
    }
}

TEST(VisibleTimeTest, RepeatedHideOrShowChangesNothing) {
    VisibleTime clock;
    clock.start(0, 0.0, 0.0, false);
    clock.show(10.0); // already visible
    EXPECT_EQ(clock.ticksAt(100.0), 100);
    clock.hide(100.0);
    clock.hide(5000.0); // the first hide still counts from 100
    clock.show(9000.0);
    clock.show(9500.0); // visible since 9000
    EXPECT_EQ(clock.ticksAt(9600.0), 700);
}

TEST(VisibleTimeTest, PageHiddenAtTheStartWaitsUntilShown) {
    VisibleTime clock;
    clock.start(42, 0.0, 300.0, true);
    EXPECT_EQ(clock.ticksAt(300.0 + DAY_MS), 42);
    clock.show(300.0 + DAY_MS);
    EXPECT_EQ(clock.ticksAt(310.0 + DAY_MS), 52);
}

TEST(VisibleTimeTest, WrapsAt32BitsAsSdlTicksDo) {
    struct Case {
        std::int32_t startTicks;
        double visibleMs;
        std::int32_t expected;
    };
    const Case cases[] = {
        {INT32_MAX_VALUE - 2, 5.0, wrapAdd(INT32_MAX_VALUE, 3)}, // past 2^31: negative
        {-3, 5.0, 2},                                            // past 2^32: small again
        {100, 4294967296.0 + 7.0, 107},                          // 49.7 days in one stretch
        {0, 3.0 * 4294967296.0 + 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startTicks << " + " << c.visibleMs);
        VisibleTime clock;
        clock.start(c.startTicks, 0.0, 0.0, false);
        EXPECT_EQ(clock.ticksAt(c.visibleMs), c.expected);
        // Split by a day hidden, the same.
        clock.hide(c.visibleMs / 2);
        clock.show(c.visibleMs / 2 + DAY_MS);
        EXPECT_EQ(clock.ticksAt(c.visibleMs + DAY_MS), c.expected);
    }
}

TEST(VisibleTimeTest, TimeThatIsNoNumberReadsAsNoTime) {
    VisibleTime clock;
    clock.start(5, std::numeric_limits<double>::quiet_NaN(), 10.0, false);
    EXPECT_EQ(clock.ticksAt(12.5), 7) << "no origin: milliseconds counted from the start";
    EXPECT_EQ(clock.ticksAt(std::numeric_limits<double>::quiet_NaN()), 5);
    EXPECT_EQ(clock.ticksAt(std::numeric_limits<double>::infinity()), 5);
    EXPECT_EQ(clock.ticksAt(4.0), 5) << "page time before the start";
}

// A game whose seed is handed out: the clock held for the first frame's two
// readings, and the second, the seed of rand, exactly the seed, however the
// page's time falls in its milliseconds and however long the readings take.
TEST(VisibleTimeTest, HeldStartReadsTheSeedExactly) {
    constexpr std::int32_t SEED = 1073741823;
    for (const double originMs : {1797937026060.0, 1797937026060.999, 0.4999}) {
        for (const double stepMs : {0.0001, 0.5, 0.9999, 1.0, 37.25}) {
            for (const bool hiddenAtStart : {false, true}) {
                SCOPED_TRACE(testing::Message() << "origin " << originMs << ", " << stepMs
                                                << " ms a reading, hidden " << hiddenAtStart);
                VisibleTime clock;
                double pageMs = 812.9999;
                clock.start(SEED, originMs, pageMs, hiddenAtStart);
                clock.heldReadings = 2;
                std::vector<double> readAtMs;
                std::vector<std::int32_t> readings;
                for (int n = 0; n < 6; ++n) {
                    pageMs += stepMs;
                    readAtMs.push_back(pageMs);
                    readings.push_back(clock.read(pageMs));
                }
                EXPECT_EQ(readings[0], SEED);
                EXPECT_EQ(readings[1], SEED) << "the seed of rand";
                // From the seed's reading on, the wall clock's whole milliseconds.
                const double seedWallMs = originMs + readAtMs[1];
                const double phase = seedWallMs - std::floor(seedWallMs);
                for (std::size_t n = 2; n < readings.size(); ++n) {
                    const double visibleMs = hiddenAtStart ? 0.0 : readAtMs[n] - readAtMs[1];
                    EXPECT_EQ(readings[n],
                              SEED + static_cast<std::int32_t>(std::floor(phase + visibleMs)))
                        << "reading " << n;
                }
            }
        }
    }
}

// The game's rules on the web clock: a page whose time runs on while the game
// reads only its visible part.
class WebClockGameTest : public ::testing::Test {
  protected:
    VisibleTime visible;
    double pageMs = 2500.0;
    // The web edition's clock at the page time the test sets.
    struct PageClock final : Clock {
        const VisibleTime& visible;
        const double& pageMs;
        PageClock(const VisibleTime& time, const double& at) : visible(time), pageMs(at) {}
        std::int32_t nowMs() override { return visible.ticksAt(pageMs); }
    } clock{visible, pageMs};
    Game game;

    void SetUp() override { visible.start(1234, 0.0, pageMs, false); }

    void frameAfter(double ms) {
        pageMs += ms;
        stepGame(game, clock);
    }
    std::int32_t remainingMs() const { return game.gameStart + GAME_LENGTH_MS - game.gameNow; }
};

TEST_F(WebClockGameTest, HideBeforeTheFirstFrameCostsTheGameNothing) {
    pageMs += 3.0;
    visible.hide(pageMs);
    pageMs += DAY_MS;
    visible.show(pageMs);
    startFirstGame(game, clock);
    EXPECT_EQ(game.gameStart, 1237);
    frameAfter(16.0);
    EXPECT_EQ(remainingMs(), GAME_LENGTH_MS - 16);
}

TEST_F(WebClockGameTest, HideInTheLastSecondKeepsWhatIsLeft) {
    startFirstGame(game, clock);
    frameAfter(179500.0);
    ASSERT_EQ(remainingMs(), 500);
    visible.hide(pageMs);
    pageMs += DAY_MS;
    visible.show(pageMs);
    frameAfter(0.0);
    EXPECT_EQ(remainingMs(), 500);
    EXPECT_FALSE(game.gameOver);
    frameAfter(499.0);
    EXPECT_FALSE(game.gameOver) << "1 ms is still left";
    frameAfter(1.0);
    EXPECT_TRUE(game.gameOver);
}

} // namespace
