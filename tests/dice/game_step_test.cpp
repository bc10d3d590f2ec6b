// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "dice/game_step.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/moves.h"
#include "tests/support/board_builder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

// An empty board, zeroed frame timers and the clock at 10 s with a game
// started there.
class GameStepTest : public ::testing::Test {
  protected:
    void frameAt(std::uint32_t clockMs) {
        clock.ms = clockMs;
        stepGame(game, clock);
    }

    Game game = freshGameAt(10000);
    FakeClock clock{10000};
};

TEST_F(GameStepTest, FirstGameStartsTheTimersFromThePresent) {
    clock.ms = 4321;
    startFirstGame(game, clock);
    EXPECT_EQ(game.lastTick, 4321);
    EXPECT_EQ(game.diceCount, START_DICE);
    EXPECT_EQ(game.gameStart, 4321);
    EXPECT_EQ(clock.reads, 3) << "the last tick, then the new game's two";
}

TEST_F(GameStepTest, EachFrameReadsTheClockOnce) {
    for (const std::uint32_t ms : {10016u, 10016u, 190000u, 200000u}) {
        const std::int32_t before = clock.reads;
        frameAt(ms);
        EXPECT_EQ(clock.reads, before + 1) << "at " << ms << " ms";
    }
}

TEST_F(GameStepTest, ClockIsPinnedOnceTheTimeIsUpAndDiceFreeze) {
    Die& rising = placeDie(game, 2, 2, 3, Rising);
    rising.stateStart = 10000 + 179000;
    frameAt(10000 + 179999);
    EXPECT_EQ(game.gameNow, 10000 + 179999);
    const Fixed16 before = rising.progress;
    EXPECT_GT(before, 0);

    frameAt(10000 + 180000);
    EXPECT_EQ(game.gameNow, 10000 + 180001);
    const Fixed16 atEnd = rising.progress;
    EXPECT_GT(atEnd, before) << "the first pinned frame still advances the dice";

    const std::int32_t count = game.diceCount;
    const std::int32_t idle = game.idleTimer;
    const std::int32_t spawn = game.spawnTimer;
    for (const std::uint32_t later : {190200u, 200000u, 260000u}) {
        frameAt(later);
        EXPECT_EQ(game.gameNow, 10000 + 180001);
        EXPECT_EQ(rising.progress, atEnd);
        EXPECT_EQ(game.diceCount, count) << "nothing spawns after the end";
        EXPECT_EQ(game.idleTimer, idle);
        EXPECT_EQ(game.spawnTimer, spawn);
    }
}

TEST_F(GameStepTest, SecondFrameInTheSameMillisecondAdvancesNothing) {
    Die& sinking = placeDie(game, 3, 3, 5, Sinking);
    frameAt(10500);
    const Fixed16 progress = sinking.progress;
    const std::int32_t spawn = game.spawnTimer;
    ASSERT_EQ(game.lastTick, 10500);

    game.gameNow = 0; // the frame must read the clock again, not keep this
    frameAt(10500);
    EXPECT_EQ(game.gameNow, 10500);
    EXPECT_EQ(sinking.progress, progress);
    EXPECT_EQ(game.lastTick, 10500);
    EXPECT_EQ(game.spawnTimer, spawn);
}

TEST_F(GameStepTest, RegularSpawnOnlyBelow24Dice) {
    for (const std::int32_t start : {23, 24}) {
        SCOPED_TRACE(start);
        game = freshGameAt(0);
        game.gameStart = 10000;
        game.lastTick = 10000;
        game.spawnTimer = 0;
        while (game.diceCount < start) {
            spawnRandomDie(game)->state = Resting;
        }
        game.lastDiceCount = game.diceCount;
        game.idleTimer = -100000; // keep the idle spawn out of it
        frameAt(11999);
        EXPECT_EQ(game.diceCount, start);
        EXPECT_EQ(game.spawnTimer, 1999);
        frameAt(12000);
        EXPECT_EQ(game.spawnTimer, 0);
        EXPECT_EQ(game.diceCount, 24) << "23 dice gain one, 24 none";
    }
}

TEST_F(GameStepTest, RegularSpawnDropsTheExcessOver2000) {
    frameAt(10000 + 2700);
    EXPECT_EQ(game.spawnTimer, 0);
    EXPECT_EQ(game.diceCount, 1);
    frameAt(10000 + 2700 + 1999);
    EXPECT_EQ(game.spawnTimer, 1999);
    EXPECT_EQ(game.diceCount, 1);
}

TEST_F(GameStepTest, IdleSpawnAfterFiveSecondsWithoutAChange) {
    while (game.diceCount < 30) {
        spawnRandomDie(game)->state = Resting;
    }
    frameAt(10001); // the count differs from lastDiceCount: restart, delta not added
    EXPECT_EQ(game.lastDiceCount, 30);
    EXPECT_EQ(game.idleTimer, 0);
    frameAt(15000);
    EXPECT_EQ(game.idleTimer, 4999);
    EXPECT_EQ(game.diceCount, 30);
    frameAt(15001);
    EXPECT_EQ(game.diceCount, 31);
    EXPECT_EQ(game.idleTimer, 0);
    EXPECT_EQ(game.lastDiceCount, 30) << "the next frame sees the change";
    frameAt(15002);
    EXPECT_EQ(game.lastDiceCount, 31);
    EXPECT_EQ(game.idleTimer, 0);
}

TEST_F(GameStepTest, RefusedIdleSpawnRestartsTheIdleTimer) {
    while (game.diceCount < MAX_LIVE_DICE) {
        spawnRandomDie(game)->state = Resting;
    }
    game.lastDiceCount = game.diceCount;
    frameAt(15000);
    EXPECT_EQ(game.idleTimer, 0);
    EXPECT_EQ(game.diceCount, MAX_LIVE_DICE);
    frameAt(16000);
    EXPECT_EQ(game.idleTimer, 1000);
}

TEST_F(GameStepTest, RestartAfterAFinishedGameSpansThePinnedGap) {
    for (std::int32_t i = 0; i < START_DICE; ++i) {
        spawnRandomDie(game)->state = Resting;
    }
    game.lastDiceCount = game.diceCount;
    game.idleTimer = 0;
    game.spawnTimer = 1500;
    game.lastTick = 10000 + 180001; // the game ended and the clock was pinned
    game.gameNow = game.lastTick;

    clock.ms = 10000 + 180001 + 4000;
    newGame(game, clock); // 24 dice, the same count as before
    frameAt(clock.ms);
    EXPECT_EQ(game.spawnTimer, 0) << "1500 + 4000 fires the regular check";
    EXPECT_EQ(game.diceCount, 24) << "which spawns nothing with 24 dice";
    EXPECT_EQ(game.idleTimer, 4000);

    frameAt(clock.ms + 1000);
    EXPECT_EQ(game.diceCount, 25) << "the idle timer reached 5000";
    EXPECT_EQ(game.idleTimer, 0);
}

TEST_F(GameStepTest, FinishedGameStaysFinishedHoweverFarTheClockRuns) {
    Die& sinking = placeDie(game, 2, 2, 3, Sinking);
    sinking.stateStart = 10000 + 176000;
    placeDie(game, 4, 4, 5);
    game.playerCell.set(4, 4);
    frameAt(10000 + 180000);
    ASSERT_TRUE(isTimeUp(game));
    const Fixed16 frozen = sinking.progress;
    const std::int32_t count = game.diceCount;

    // From 2^31 ms after the start a fresh signed reading of the clock would
    // say the game has not begun; 30 days is past that, and 2^32 - 1 wraps
    // to just before the start.
    const std::uint32_t thirtyDaysMs = 30u * 24 * 3600 * 1000;
    for (const std::uint32_t laterMs :
         {0x80000000u, 0x80000000u + 180000u, 0x80000000u + 181648u, thirtyDaysMs, 0xFFFFFFFFu}) {
        SCOPED_TRACE(laterMs);
        frameAt(10000u + laterMs);
        EXPECT_TRUE(isTimeUp(game));
        EXPECT_EQ(game.gameNow, 10000 + 180001) << "the clock stays held";
        EXPECT_EQ(sinking.progress, frozen) << "the dice stay frozen";
        EXPECT_EQ(game.diceCount, count) << "nothing spawns";
        movePlayer(game, DirLeft);
        EXPECT_EQ(game.playerCell, (Point{4, 4})) << "moves stay refused";
    }

    newGame(game, clock);
    frameAt(clock.ms + 1);
    EXPECT_FALSE(isTimeUp(game)) << "the next game runs";
}

// The frame in which the time runs out holds the clock 1 ms ahead of the
// ticks. Dice that a new game starts in that same millisecond begin 1 ms in
// the next frame's future: they wait for it, then rise or sink in full.
TEST_F(GameStepTest, DiceStartedInTheHeldMillisecondWaitForIt) {
    const std::uint32_t endMs = 10000 + 180000;
    frameAt(endMs);
    ASSERT_EQ(game.gameNow, static_cast<std::int32_t>(endMs) + 1);
    newGame(game, clock); // N, in the same millisecond
    const std::int32_t start = game.gameStart;
    const std::int32_t held = game.gameNow;

    // A push lands a 2 beside another: both start sinking at the held clock.
    game = buildBoard({
        ".......",
        "*2.2...",
    });
    game.gameStart = start;
    game.gameNow = held;
    clock.ms = endMs;
    restFrameTimers(game); // as the held frame left them: its last tick at the held clock
    movePlayer(game, DirRight);
    ASSERT_EQ(dieAt(game, 2, 1)->state, Sinking);
    ASSERT_EQ(dieAt(game, 2, 1)->stateStart, held);
    spawnDieAt(game, 5, 5); // a die that rises from the held clock

    frameAt(endMs);
    for (const Point cell : {Point{2, 1}, Point{3, 1}}) {
        const Die* d = dieAt(game, cell.x, cell.y);
        ASSERT_NE(d, nullptr) << "still on the board";
        EXPECT_EQ(d->state, Sinking);
        EXPECT_EQ(d->progress, -8);
        EXPECT_EQ(d->dieDrawOffset(), (Point{0, -1})) << "drawn 1 px above its resting height";
    }
    ASSERT_NE(dieAt(game, 5, 5), nullptr);
    EXPECT_EQ(dieAt(game, 5, 5)->progress, -21);
    EXPECT_EQ(dieAt(game, 5, 5)->dieDrawOffset(), (Point{0, 20}));

    frameAt(endMs + 3000);
    EXPECT_EQ(dieAt(game, 5, 5)->state, Rising);
    frameAt(endMs + 3001);
    EXPECT_EQ(dieAt(game, 5, 5)->state, Resting) << "risen 3000 ms after its start";
    frameAt(endMs + 8000);
    EXPECT_NE(dieAt(game, 2, 1), nullptr);
    frameAt(endMs + 8001);
    EXPECT_EQ(dieAt(game, 2, 1), nullptr) << "sunk 8000 ms after its start";
    EXPECT_EQ(dieAt(game, 3, 1), nullptr);
}

} // namespace
