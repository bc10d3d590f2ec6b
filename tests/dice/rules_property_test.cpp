// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <array>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/game_step.h"
#include "dice/moves.h"
#include "tests/support/board_checks.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

std::int32_t randomBelow(std::int32_t n) {
    return std::rand() % n;
}

std::int32_t cellsApart(Point a, Point b) {
    const Point d = a - b;
    return (d.x < 0 ? -d.x : d.x) + (d.y < 0 ? -d.y : d.y);
}

// A game part-way through: up to 45 dice at random stages of rising, resting
// and sinking, the player on a random cell; the clock at its gameNow.
Game dealRandomBoard(FakeClock& clock) {
    Game game = freshGameAt(0);
    game.gameStart = 1000 + randomBelow(100000);
    game.gameNow = game.gameStart + randomBelow(GAME_LENGTH_MS);
    const std::int32_t count = randomBelow(MAX_LIVE_DICE + 1);
    for (std::int32_t i = 0; i < count; ++i) {
        Die* d = spawnRandomDie(game);
        switch (randomBelow(3)) {
        case 0:
            d->state = Resting;
            break;
        case 1:
            d->stateStart = game.gameNow - randomBelow(RISE_TIME_MS);
            break;
        default:
            d->state = Sinking;
            d->stateStart = game.gameNow - randomBelow(SINK_TIME_MS);
            d->chain = randomBelow(4);
            break;
        }
        d->advanceDie(game.gameNow);
    }
    game.playerCell.set(randomBelow(BOARD_SIZE), randomBelow(BOARD_SIZE));
    clock.ms = static_cast<std::uint32_t>(game.gameNow);
    game.lastTick = game.gameNow;
    game.lastDiceCount = game.diceCount;
    game.idleTimer = randomBelow(IDLE_SPAWN_MS);
    game.spawnTimer = randomBelow(SPAWN_PERIOD_MS);
    return game;
}

// A frame of the real game step, the clock moved on by a random amount: the
// dice catch up with it (and stop once the time is up), finished dice retire,
// and the spawn timers run.
void runRandomFrame(Game& game, FakeClock& clock) {
    clock.ms +=
        static_cast<std::uint32_t>(randomBelow(8) == 0 ? randomBelow(9000) : randomBelow(700));
    stepGame(game, clock);
}

Direction randomMove() {
    if (randomBelow(20) == 0) {
        return static_cast<Direction>(randomBelow(256)); // mostly no move at all
    }
    return static_cast<Direction>(DirDown + randomBelow(4));
}

class RulesPropertyTest : public ::testing::Test {
  protected:
    void SetUp() override { std::srand(20250611); }

    Game game;
    FakeClock clock;
};

TEST_F(RulesPropertyTest, RandomPlayKeepsTheBoardSoundAndTheScoreGrowing) {
    constexpr int BOARDS = 300;
    constexpr int STEPS = 120;
    std::int32_t diceMoved = 0;
    std::int32_t scored = 0;
    for (int b = 0; b < BOARDS; ++b) {
        game = dealRandomBoard(clock);
        ASSERT_TRUE(boardIsSound(game)) << "board " << b << " as dealt";
        for (int s = 0; s < STEPS; ++s) {
            const std::int32_t scoreBefore = game.score;
            if (randomBelow(3) == 0) {
                runRandomFrame(game, clock);
            } else {
                const auto gridBefore = game.grid;
                const std::int32_t countBefore = game.diceCount;
                const Point playerBefore = game.playerCell;
                const bool timeUp = isTimeUp(game);

                movePlayer(game, randomMove());

                ASSERT_EQ(game.diceCount, countBefore) << "a move neither adds nor removes dice";
                ASSERT_LE(cellsApart(game.playerCell, playerBefore), 1);
                if (timeUp) {
                    ASSERT_EQ(game.grid, gridBefore) << "moved after the time was up";
                    ASSERT_EQ(game.playerCell, playerBefore);
                }
                diceMoved += game.grid != gridBefore ? 1 : 0;
            }
            ASSERT_TRUE(boardIsSound(game)) << "board " << b << ", step " << s;
            ASSERT_GE(game.score, scoreBefore) << "board " << b << ", step " << s;
            scored += game.score > scoreBefore ? 1 : 0;
        }
    }
    // The run must have exercised the rules, not just walked about.
    EXPECT_GT(diceMoved, 1000);
    EXPECT_GT(scored, 10);
}

} // namespace
