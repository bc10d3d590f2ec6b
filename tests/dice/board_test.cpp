// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/board.h"

#include <cstdlib>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/board_builder.h"
#include "tests/support/board_checks.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

// Checks cell lookup, dealing, spawning, retiring and the time limit on a game that starts with an
// empty board. Tests place dice by hand or have newGame and spawnRandomDie do it, then compare the
// pool with the grid, whose entries point into that pool. Because of those pointers, whatever
// moves a die within the pool must also update its grid entry, and boardIsSound is asked after
// such changes. Dealing and spawning draw from the global rand, so the tests that count or repeat
// draws set the seed themselves.
class BoardTest : public ::testing::Test {
  protected:
    // The game clock stands at 4000 and the fake clock at 5000, so a test can tell which of the
    // two a function used.
    void SetUp() override { game.gameNow = 4000; }

    Game game = freshGameAt(0);
    FakeClock clock{5000};
};

TEST_F(BoardTest, DieAtIsNullOffTheBoard) {
    // Checking only the computed index would not do: (0, 7) gives 7, the entry of (1, 0), and (3,
    // -1) gives 20, the entry of (2, 6). The smallest int would overflow when multiplied by 7, so
    // the range check has to come before the arithmetic.
    for (const auto& [x, y] : {std::pair{-1, 3}, {7, 0}, {0, 7}, {3, -1}, {-2147483647 - 1, 0}}) {
        EXPECT_FALSE(isInBoard(x, y));
        EXPECT_EQ(dieAt(game, x, y), nullptr) << x << "," << y;
    }
}

TEST_F(BoardTest, DieAtReadsEntryXTimesSevenPlusY) {
    Die& corner = placeDie(game, 6, 6, 2);
    Die& second = placeDie(game, 1, 0, 3);
    EXPECT_EQ(game.grid[48], &corner);
    EXPECT_EQ(game.grid[7], &second);
    EXPECT_EQ(dieAt(game, 6, 6), &corner);
    EXPECT_EQ(dieAt(game, 1, 0), &second);
    // With x and y swapped in the index, the die at (1, 0) would be found here.
    EXPECT_EQ(dieAt(game, 0, 1), nullptr);
}

TEST_F(BoardTest, NewGameDeals24RestingDiceAndPutsThePlayerOnTheLast) {
    // The old die and score must be gone after newGame, which is called on a used board.
    placeDie(game, 3, 3, 4);
    game.score = 77;
    newGame(game, clock);
    ASSERT_EQ(game.diceCount, 24);
    std::set<std::pair<int, int>> cells;
    for (std::int32_t i = 0; i < game.diceCount; ++i) {
        const Die& d = game.dicePool[static_cast<std::size_t>(i)];
        EXPECT_EQ(d.state, Resting);
        EXPECT_EQ(d.chain, 0);
        cells.insert({d.cell.x, d.cell.y});
    }
    // The set drops duplicates, so 24 entries mean that no two dice share a cell.
    EXPECT_EQ(cells.size(), 24u);
    EXPECT_EQ(game.playerCell, game.dicePool[23].cell);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.gameStart, 5000);
    EXPECT_EQ(game.gameNow, 4000) << "the next frame sets the game clock";
    EXPECT_TRUE(boardIsSound(game));
}

// Two readings: rand's seed first, then, with the board dealt, gameStart.
TEST_F(BoardTest, NewGameSeedsWithItsFirstReadingAndStartsWithItsSecond) {
    // Each reading is 1 ms later than the one before, so the value a reading returned tells its
    // place in the order: 7000 first, 7001 second.
    struct SteppingClock final : Clock {
        std::int32_t ms = 7000;
        std::int32_t nowMs() override { return ms++; }
    } stepping;
    // Copied before the first deal, so both games start from the same state and only the clock
    // differs.
    Game seededAlike = game;
    newGame(game, stepping);
    EXPECT_EQ(stepping.ms, 7002) << "two readings";
    EXPECT_EQ(game.gameStart, 7001);
    // This clock stays at 7000 for both readings. The seed is then the same as above but gameStart
    // is not, so gameStart is copied over before the whole games are compared.
    FakeClock atSeed{7000};
    newGame(seededAlike, atSeed);
    seededAlike.gameStart = game.gameStart;
    EXPECT_EQ(seededAlike, game) << "the same board as a game seeded with the first reading";
}

TEST_F(BoardTest, NewGameIsSeededFromTheClock) {
    newGame(game, clock);
    // A copy is needed because the second deal overwrites the pool. The fake clock has not moved,
    // so both deals get the same seed.
    const auto first = game.dicePool;
    newGame(game, clock);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(game.dicePool[i].cell, first[i].cell);
        EXPECT_EQ(game.dicePool[i].faces, first[i].faces);
    }
}

TEST_F(BoardTest, SpawnedDieRisesFromTheFloor) {
    Die* d = spawnRandomDie(game);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state, Rising);
    EXPECT_EQ(d->progress, 0);
    EXPECT_EQ(d->stateStart, game.gameNow);
    EXPECT_EQ(d->dieHeight(), 0);
    EXPECT_EQ(game.diceCount, 1);
    EXPECT_EQ(d, &game.dicePool[0]);
    EXPECT_TRUE(boardIsSound(game));
}

TEST_F(BoardTest, SpawnTakesTwoRandsPerCellTriedThenTwentyForTheOrientation) {
    // Replays by hand the draws a spawn should make: two for the cell, then one for each of 20
    // rolls. The value after them shows where the sequence must stand when the spawn returns.
    std::srand(1234);
    const std::int32_t x = std::rand() % 7;
    const std::int32_t y = std::rand() % 7;
    for (int i = 0; i < 20; ++i) {
        std::rand();
    }
    const int after = std::rand();

    std::srand(1234);
    // The player stands on the cell that will be drawn first. If the spawn avoided it, another
    // pair would be drawn, and both the cell and the next random number would differ.
    game.playerCell.set(x, y);
    Die* d = spawnRandomDie(game);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cell, (Point{x, y})) << "the player's cell is not avoided";
    EXPECT_EQ(std::rand(), after);
}

TEST_F(BoardTest, SpawnStopsAt45Dice) {
    while (game.diceCount < 44) {
        ASSERT_NE(spawnRandomDie(game), nullptr);
    }
    EXPECT_NE(spawnRandomDie(game), nullptr) << "the 45th";
    ASSERT_EQ(game.diceCount, 45);

    const auto gridBefore = game.grid;
    // The first number after the refused spawn is compared with the first number of a fresh
    // sequence from the same seed. They match only if the refusal comes before any draw.
    std::srand(42);
    EXPECT_EQ(spawnRandomDie(game), nullptr);
    const int next = std::rand();
    std::srand(42);
    EXPECT_EQ(next, std::rand()) << "a refused spawn draws no random number";
    EXPECT_EQ(game.diceCount, 45);
    EXPECT_EQ(game.grid, gridBefore);
    EXPECT_TRUE(boardIsSound(game));
}

TEST_F(BoardTest, RetireDropsSunkDiceEndsRisesAndCompacts) {
    // The finished die is placed first, so removing it shifts the other two down one slot. Their
    // grid entries must then point to slots 0 and 1, which is why the dice are looked up again
    // below instead of through references taken before.
    const Die& sunk = placeDie(game, 0, 0, 2, Sinking, 0x10000);
    placeDie(game, 1, 0, 3, Rising, 0x10000);
    placeDie(game, 2, 0, 4, Sinking, 0x8000);
    (void)sunk;

    retireDice(game);

    EXPECT_EQ(game.diceCount, 2);
    EXPECT_EQ(dieAt(game, 0, 0), nullptr);
    EXPECT_EQ(dieAt(game, 1, 0), &game.dicePool[0]);
    EXPECT_EQ(game.dicePool[0].state, Resting);
    EXPECT_EQ(game.dicePool[0].faces[0], 3);
    EXPECT_EQ(dieAt(game, 2, 0), &game.dicePool[1]);
    EXPECT_EQ(game.dicePool[1].state, Sinking);
    EXPECT_EQ(game.dicePool[1].progress, 0x8000);
    EXPECT_TRUE(boardIsSound(game));
}

TEST_F(BoardTest, RetireWithNothingFinishedChangesNothing) {
    // 0xFFFF is one step short of the end, 0x10000, for both animations.
    placeDie(game, 0, 0, 2, Sinking, 0xFFFF);
    placeDie(game, 4, 5, 3, Rising, 0xFFFF);
    placeDie(game, 6, 6, 5, Resting, 0x10000); // a stale progress is not a finished animation
    const auto poolBefore = game.dicePool;

    retireDice(game);

    ASSERT_EQ(game.diceCount, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(game.dicePool[i].cell, poolBefore[i].cell);
        EXPECT_EQ(game.dicePool[i].state, poolBefore[i].state);
        EXPECT_EQ(game.dicePool[i].progress, poolBefore[i].progress);
    }
    EXPECT_TRUE(boardIsSound(game));
}

TEST_F(BoardTest, TimeIsUpAfterThreeMinutes) {
    const struct {
        // Unsigned, so that starts beyond 2^31 can be written and the sum may wrap without signed
        // overflow. For example, 0xFFFFFF00 is -256 as a signed time, and 180001 ms later the
        // clock reads 179745, yet the time is up.
        std::uint32_t startMs;
        std::int32_t sinceStartMs;
        bool up;
    } cases[] = {
        {1000, 179999, false},       {1000, 180000, true},         {1000, 0, false},
        {1000, -50, false},          {0x7FFFFFF0u, 179999, false}, {0x7FFFFFF0u, 180000, true},
        {0xFFFFFF00u, 180001, true},
    };
    for (const auto& c : cases) {
        game.gameStart = static_cast<std::int32_t>(c.startMs);
        game.gameNow =
            static_cast<std::int32_t>(c.startMs + static_cast<std::uint32_t>(c.sinceStartMs));
        EXPECT_EQ(isTimeUp(game), c.up) << "start " << c.startMs << " + " << c.sinceStartMs;
    }
}

} // namespace
