// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/finished_game.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/game_step.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_state.h"

namespace {

// The web front end's question after every frame, over the real rules.
class FinishedGameTest : public ::testing::Test {
  protected:
    FinishedGameWatch watch;

    void SetUp() override {
        resetGame(0);
        fakeClockMs = 1000;
        startFirstGame();
    }

    // Runs frames up to clockMs and counts the ones on which a game finished.
    int finishedUpTo(std::uint32_t clockMs) {
        int finished = 0;
        while (fakeClockMs < clockMs) {
            fakeClockMs += 250;
            stepGame();
            finished += watch.justFinished() ? 1 : 0;
        }
        return finished;
    }
};

TEST_F(FinishedGameTest, EachFinishedGameIsToldOnceOnItsLastFrame) {
    EXPECT_EQ(finishedUpTo(1000 + 179750), 0);
    EXPECT_FALSE(gameOver);
    fakeClockMs += 250;
    stepGame();
    EXPECT_TRUE(watch.justFinished()) << "the frame on which the time ran out";
    EXPECT_EQ(finishedUpTo(1000 + 400000), 0) << "over is not finished again";

    newGame();
    EXPECT_EQ(finishedUpTo(fakeClockMs + 180000), 1) << "the next game is a new one";
}

TEST_F(FinishedGameTest, GameLeftForANewOneIsNotFinished) {
    EXPECT_EQ(finishedUpTo(1000 + 90000), 0);
    newGame(); // N or R in the middle of a game
    const std::uint32_t secondStart = fakeClockMs;
    EXPECT_EQ(finishedUpTo(secondStart + 179750), 0);
    EXPECT_EQ(finishedUpTo(secondStart + 180000), 1);
}

} // namespace
