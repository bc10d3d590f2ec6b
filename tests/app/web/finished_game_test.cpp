// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/finished_game.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/game_step.h"
#include "tests/support/fake_clock.h"

namespace {

// The web front end's question after every frame, over the real rules.
class FinishedGameTest : public ::testing::Test {
  protected:
    FinishedGameWatch watch;
    Game game;
    FakeClock clock{1000};

    void SetUp() override { startFirstGame(game, clock); }

    // Runs frames up to clockMs and counts the ones on which a game finished.
    int finishedUpTo(std::uint32_t clockMs) {
        int finished = 0;
        while (clock.ms < clockMs) {
            clock.ms += 250;
            stepGame(game, clock);
            finished += watch.justFinished(game) ? 1 : 0;
        }
        return finished;
    }
};

TEST_F(FinishedGameTest, EachFinishedGameIsToldOnceOnItsLastFrame) {
    EXPECT_EQ(finishedUpTo(1000 + 179750), 0);
    EXPECT_FALSE(game.gameOver);
    clock.ms += 250;
    stepGame(game, clock);
    EXPECT_TRUE(watch.justFinished(game)) << "the frame on which the time ran out";
    EXPECT_EQ(finishedUpTo(1000 + 400000), 0) << "over is not finished again";

    newGame(game, clock);
    EXPECT_EQ(finishedUpTo(clock.ms + 180000), 1) << "the next game is a new one";
}

TEST_F(FinishedGameTest, GameLeftForANewOneIsNotFinished) {
    EXPECT_EQ(finishedUpTo(1000 + 90000), 0);
    newGame(game, clock); // N or R in the middle of a game
    const std::uint32_t secondStart = clock.ms;
    EXPECT_EQ(finishedUpTo(secondStart + 179750), 0);
    EXPECT_EQ(finishedUpTo(secondStart + 180000), 1);
}

} // namespace
