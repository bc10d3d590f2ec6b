// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/matching.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/moves.h"
#include "tests/support/board_builder.h"

namespace {

// Saturated scores and chain levels are compared with this value, and -INT32_TOP - 1 spells the
// lowest coordinate without a literal that would not fit.
constexpr std::int32_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

// The tests lay out a board as rows of characters, call checkMatchAt on the landing cell, then
// read back score, states and chain levels. The row index is y and the column is x. A digit is a
// resting die; an upper-case letter is a sinking one and a lower-case letter a rising one, with A
// or a for face 1 up to F or f for face 6; a dot is an empty cell.
class MatchingTest : public ::testing::Test {
  protected:
    // Ten seconds after the start that build() sets, so there is time left for the test that goes
    // through movePlayer.
    static constexpr std::int32_t NOW_MS = 70000;

    // The player stands on the floor of a corner the boards keep free.
    void build(const std::vector<std::string>& rows) {
        // This replaces the whole game, so the times and the player's cell have to be set after
        // it. A test that wants the player elsewhere moves it after build().
        game = buildBoard(rows);
        game.gameStart = 60000;
        game.gameNow = NOW_MS;
        game.playerCell.set(6, 6);
    }

    void SetUp() override { build({}); }

    std::int32_t countInState(DieState state) {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < game.diceCount; ++i) {
            n += game.dicePool[static_cast<std::size_t>(i)].state == state ? 1 : 0;
        }
        return n;
    }

    // Every sinking die carries `chain`, every other die 0.
    void expectChains(std::int32_t chain) {
        // One expected value is enough because a match gives its whole group the same level, dice
        // that were already sinking included. A board with a sinking die outside the group cannot
        // use this check.
        for (std::int32_t i = 0; i < game.diceCount; ++i) {
            const Die& d = game.dicePool[static_cast<std::size_t>(i)];
            SCOPED_TRACE(::testing::Message() << "die at " << d.cell.x << "," << d.cell.y);
            EXPECT_EQ(d.chain, d.state == Sinking ? chain : 0);
        }
    }

    Game game;
};

// A group needs as many edge-joined dice as its face value, and gains face x size x chain level.
// With nothing sinking beforehand the level is 1, so seven 4s give 4 x 7 = 28. In the case where
// other faces break a group there are six 5s on the board, but the landing die joins just three of
// them, which is short of five.
TEST_F(MatchingTest, GroupOfAtLeastItsFaceSinks) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Point landing;
        std::int32_t gain;
        std::int32_t sunk;
    } cases[] = {
        {"three 3s, a loose 3 stays", {"3", "", "..3", "..33", "", "6"}, {2, 3}, 9, 3},
        {"two 3s are not enough", {"", "", "..3", "..3"}, {2, 3}, 0, 0},
        {"two 2s, the smallest group", {"", "", "", "..22"}, {2, 3}, 4, 2},
        {"a diagonal 2 does not join", {"", "", "...2", "..2"}, {2, 3}, 0, 0},
        {"seven 4s", {"", ".4444", "...4", "...44"}, {3, 2}, 28, 7},
        {"six 6s", {"", "666", "..6", "..66"}, {2, 3}, 36, 6},
        {"five 6s are not enough", {"", "666", "..6", "..6"}, {2, 3}, 0, 0},
        {"other faces break a group", {"", "", "5255", "55.5"}, {2, 2}, 0, 0},
        {"5s joined round a hole", {"", "", "5.55", "5555"}, {0, 2}, 35, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.rows);

        checkMatchAt(game, c.landing.x, c.landing.y);

        EXPECT_EQ(game.score, c.gain);
        EXPECT_EQ(countInState(Sinking), c.sunk);
        expectChains(1);
    }
}

// By size alone one 1 would already be a group of its face. These six touch each other with no
// sinking die beside the landing cell, so neither the group rule nor the ones rule applies.
TEST_F(MatchingTest, OnesNeverFormAGroup) {
    build({"", "", "..11", ".111", "..1"});

    checkMatchAt(game, 2, 3);

    EXPECT_EQ(countInState(Sinking), 0);
    EXPECT_EQ(game.score, 0);
}

TEST_F(MatchingTest, ChainLevelRisesWhileAGroupIsStillSinking) {
    build({"", "", "", ".4444"});
    checkMatchAt(game, 1, 3);
    EXPECT_EQ(game.score, 16);
    expectChains(1);

    // The new 4 touches the sinking 4 at (2, 3). The sinking dice count towards the size again, so
    // a single added die is enough to score all five at the next level.
    placeDie(game, 2, 4, 4);
    checkMatchAt(game, 2, 4);
    EXPECT_EQ(countInState(Sinking), 5);
    EXPECT_EQ(game.score, 16 + 40) << "4 x 5 at chain level 2";
    expectChains(2);

    // This one joins the far end of the row at (4, 3), showing that the level came from the group
    // and not from one particular neighbour.
    placeDie(game, 5, 3, 4);
    checkMatchAt(game, 5, 3);
    EXPECT_EQ(countInState(Sinking), 6);
    EXPECT_EQ(game.score, 16 + 40 + 72) << "4 x 6 at chain level 3";
    expectChains(3);
}

TEST_F(MatchingTest, ChainLevelIsOneAboveTheHighestInTheGroup) {
    const struct {
        const char* name;
        std::vector<std::int32_t> sinkingChains; // dice joined in a row to the landing die
        std::int32_t gain;
        std::int32_t chain;
    } cases[] = {
        {"a 2 beside a sinking 2 of level 1", {1}, 8, 2},
        {"the highest comes last", {1, 3}, 3 * 3 * 4, 4},
        {"the highest comes first", {5, 2, 1}, 4 * 4 * 6, 6},
        {"dice the ones rule sank carry level 0", {0, 0, 0}, 4 * 4 * 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({});
        // The landing die plus the listed ones make exactly the number the face requires. Chains
        // {1, 3} give three 3s, level 3 + 1 = 4 and a gain of 3 x 3 x 4 = 36.
        const auto face = static_cast<std::uint8_t>(c.sinkingChains.size() + 1);
        placeDie(game, 0, 3, face);
        for (std::size_t i = 0; i < c.sinkingChains.size(); ++i) {
            // The progress is well away from zero so that a sink restarted by the match would
            // show. The landing die was placed first, which makes this row's first sinking die
            // slot 1 of the pool.
            Die& d = placeDie(game, static_cast<std::int32_t>(i) + 1, 3, face, Sinking, 0x2000);
            d.chain = c.sinkingChains[i];
        }

        checkMatchAt(game, 0, 3);

        EXPECT_EQ(game.score, c.gain);
        expectChains(c.chain);
        EXPECT_EQ(game.dicePool[1].progress, 0x2000) << "a die already sinking goes on as it was";
    }
}

// Unlike the ones rule, a group does not spare the die the player stands on. Without it there
// would be two 3s here and no match.
TEST_F(MatchingTest, GroupTakesTheDieUnderThePlayer) {
    build({"", "", "..3", "..33"});
    game.playerCell.set(2, 2);

    checkMatchAt(game, 3, 3);

    EXPECT_EQ(dieAt(game, 2, 2)->state, Sinking);
    EXPECT_EQ(game.score, 9);
}

// The two resting 3s are one short, so the match depends on the rising die being counted.
TEST_F(MatchingTest, RisingDieOfTheFaceJoinsAndSinks) {
    build({"", "", "..3", "..3"});
    Die& rising = placeDie(game, 3, 3, 3, Rising);
    // Halfway through a rise of 3000 ms. advanceDie turns the time into progress: 1500 / 3000 of
    // 0x10000 is 0x8000.
    rising.stateStart = NOW_MS - 1500;
    rising.advanceDie(game.gameNow);
    ASSERT_EQ(rising.progress, 0x8000);

    checkMatchAt(game, 2, 3);

    EXPECT_EQ(rising.state, Sinking);
    EXPECT_EQ(rising.progress, 0x8000) << "mirrored: it keeps its height";
    EXPECT_EQ(rising.stateStart, NOW_MS - (8000 - 1500));
    EXPECT_EQ(game.score, 9);
}

// The flood fill goes depth first, -x then +x then -y, and +y last; the list
// starts at the landing cell.
TEST_F(MatchingTest, GroupCellsFollowTheFloodFillOrder) {
    build({
        "",
        "..2",
        "2222",
        "2.2",
        "..2",
    });

    FaceGroup group;
    group.face = 2;
    floodFillFace(game, group, 2, 2);

    // From (2, 2) the fill runs left to (0, 2), where +y is the one way on, and returns before it
    // tries (3, 2). The arm below the start comes last because +y is tried last.
    const std::vector<Point> order = {{2, 2}, {1, 2}, {0, 2}, {0, 3},
                                      {3, 2}, {2, 1}, {2, 3}, {2, 4}};
    ASSERT_EQ(group.count, static_cast<std::int32_t>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(group.cells[i], order[i]) << "entry " << i;
    }
    // The fill by itself left the dice as they were, so the match still finds all eight resting
    // and scores them at level 1.
    checkMatchAt(game, 2, 2);
    EXPECT_EQ(game.score, 2 * 8);
}

TEST_F(MatchingTest, FloodFillCanCoverTheWholeBoard) {
    build({"5555555", "5555555", "5555555", "5555555", "5555555", "5555555", "5555555"});
    // No cell is free on this board, so the player cannot stay on the floor of the corner and is
    // put on a die away from the landing cell.
    game.playerCell.set(3, 3);

    FaceGroup group;
    group.face = 5;
    floodFillFace(game, group, 6, 6);
    EXPECT_EQ(group.count, 49);

    checkMatchAt(game, 6, 6);

    EXPECT_EQ(countInState(Sinking), 49);
    EXPECT_EQ(game.score, 5 * 49);
}

// A landing 1 with a sinking die on an edge sinks the resting 1s across the board, joined or not,
// for one point each. The player's own die neither sinks nor scores, though it is the one that set
// the rule off.
TEST_F(MatchingTest, OnesRuleSinksEveryRestingOneButThePlayers) {
    // The player rode a 1 onto (3, 3), beside a sinking 5. Three resting 1s
    // lie elsewhere, one of them touching it, and one 1 is still rising.
    build({"1", "", "...a", "...1E", "...1", "", "6.1"});
    game.playerCell.set(3, 3);
    // A level other than 0 shows that it is neither changed nor used: the gain is 3 for three
    // dice, not multiplied by it.
    dieAt(game, 4, 3)->chain = 2;

    checkMatchAt(game, 3, 3);

    EXPECT_EQ(game.score, 3);
    EXPECT_EQ(dieAt(game, 3, 3)->state, Resting) << "under the player";
    EXPECT_EQ(dieAt(game, 3, 2)->state, Rising);
    EXPECT_EQ(dieAt(game, 0, 0)->state, Sinking);
    EXPECT_EQ(dieAt(game, 3, 4)->state, Sinking);
    EXPECT_EQ(dieAt(game, 2, 6)->state, Sinking);
    EXPECT_EQ(dieAt(game, 0, 6)->state, Resting);
    EXPECT_EQ(dieAt(game, 4, 3)->chain, 2) << "the ones rule leaves chain levels alone";
    EXPECT_EQ(dieAt(game, 0, 0)->chain, 0);
}

// The sinking die may show whatever face, but must share an edge with the landing cell. When the
// rule applies both resting 1s sink for 2 points; a 1 that was sinking already can trigger it but
// adds nothing.
TEST_F(MatchingTest, OnesRuleNeedsASinkingEdgeNeighbour) {
    // A 1 lands on (3, 3), nobody on it; one more resting 1 waits at (0, 0).
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t gain;
    } cases[] = {
        {"sinking 5 at +x", {"1", "", "", "...1E"}, 2},
        {"sinking 2 at -x", {"1", "", "", "..B1"}, 2},
        {"sinking 6 at +y", {"1", "", "", "...1", "...F"}, 2},
        {"sinking 3 at -y", {"1", "", "...C", "...1"}, 2},
        {"sinking 1 at +x, not counted", {"1", "", "", "...1A"}, 2},
        {"sinking diagonal", {"1", "", "....E", "...1"}, 0},
        {"resting neighbours only", {"1", "", "...5", "..515", "...5"}, 0},
        {"rising neighbours only", {"1", "", "...e", "..e1e", "...e"}, 0},
        {"sinking die two cells away", {"1", "", "", "...1.E"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.rows);

        checkMatchAt(game, 3, 3);

        EXPECT_EQ(game.score, c.gain);
        const DieState landed = c.gain > 0 ? Sinking : Resting;
        EXPECT_EQ(dieAt(game, 3, 3)->state, landed);
        EXPECT_EQ(dieAt(game, 0, 0)->state, landed);
    }
}

// The rule applies, but the one resting 1 is under the player, so there is nothing to sink or
// score.
TEST_F(MatchingTest, OnesRuleWithOnlyThePlayersOne) {
    build({"", "", "", "...1E"});
    game.playerCell.set(3, 3);

    checkMatchAt(game, 3, 3);

    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(dieAt(game, 3, 3)->state, Resting);
}

TEST_F(MatchingTest, OnesRuleAfterAPushTakesThePushedDie) {
    // The 1 at (2, 3) is pushed to (3, 3), beside the sinking 4 at (4, 3).
    build({"", "", "", "..1.D", "", "", "1"});
    game.playerCell.set(1, 3);

    movePlayer(game, DirRight);

    // After a push the player stands on the cell the die left, not under the landed die, so the
    // exemption for the player's die does not cover it.
    ASSERT_EQ(game.playerCell, (Point{2, 3}));
    ASSERT_NE(dieAt(game, 3, 3), nullptr);
    EXPECT_EQ(dieAt(game, 3, 3)->state, Sinking);
    EXPECT_EQ(dieAt(game, 0, 6)->state, Sinking);
    EXPECT_EQ(game.score, 2);
}

TEST_F(MatchingTest, NoDieNoMatch) {
    build({"", "", "..33", "..3"});
    // The empty cell (3, 3) touches two of three joined 3s, which would sink if a neighbour were
    // taken for the landing die. The others lie off the board, up to both ends of the integer
    // range.
    const Point cells[] = {{3, 3}, {-1, 2}, {7, 0}, {INT32_TOP, 0}, {0, -INT32_TOP - 1}};
    for (const Point cell : cells) {
        checkMatchAt(game, cell.x, cell.y);
        EXPECT_EQ(countInState(Sinking), 0) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(game.score, 0);
}

// Gains are added without overflowing: score and chain level stop at the top.
TEST_F(MatchingTest, ScoreAndChainSaturate) {
    const struct {
        const char* name;
        std::int32_t scoreBefore;
        std::int32_t sinkingChain;
        std::int32_t score;
        std::int32_t chain;
    } cases[] = {
        {"score reaches the top exactly", INT32_TOP - 18, 1, INT32_TOP, 2},
        {"score stops at the top", INT32_TOP - 5, 1, INT32_TOP, 2},
        {"chain stops at the top", 0, INT32_TOP, INT32_TOP, INT32_TOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({"", "", "..3", "..3C"});
        dieAt(game, 3, 3)->chain = c.sinkingChain;
        game.score = c.scoreBefore;

        checkMatchAt(game, 2, 3);

        EXPECT_EQ(game.score, c.score);
        expectChains(c.chain);
    }
}

} // namespace
