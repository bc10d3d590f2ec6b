// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/moves.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/game_step.h"
#include "tests/support/board_builder.h"
#include "tests/support/board_checks.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

using Faces = std::array<std::uint8_t, 6>;

// Values other than the four directions come back unchanged.
Direction reverse(Direction dir) {
    switch (dir) {
    case DirDown:
        return DirUp;
    case DirUp:
        return DirDown;
    case DirRight:
        return DirLeft;
    case DirLeft:
        return DirRight;
    }
    return dir;
}

// Works on a scratch die, so the board is untouched. Expected faces come from rollDie itself:
// tests using this check that a move rolls the die once in the right direction, not how a roll
// permutes the faces.
Faces rolled(Faces faces, Direction dir) {
    Die d;
    d.faces = faces;
    d.rollDie(dir);
    return d.faces;
}

// Faces that bring `top` up after one roll in `dir`.
Faces facesRollingTo(std::uint8_t top, Direction dir) {
    // Rolling back from the wanted faces gives the start, because a roll the opposite way undoes a
    // roll.
    return rolled(facesShowing(top), reverse(dir));
}

// Most tests follow one pattern: build a board, put the player on it, copy the game, make the
// move, then apply the expected changes to the copy and compare the two whole games. That also
// catches a change to something the move should have left alone, such as the score or another die.
// Tests about time use runFrameAt between moves, since movePlayer itself does not bring the dice
// up to date.
class MovesTest : public ::testing::Test {
  protected:
    static constexpr std::int32_t START_MS = 5000;
    // 55 seconds after START_MS, well inside the 180 seconds during which moves are accepted.
    static constexpr std::int32_t NOW_MS = 60000;

    // The rows (see buildBoard) in the middle of a game with time left.
    void build(const std::vector<std::string>& rows = {}) {
        game = buildBoard(rows);
        game.gameStart = START_MS;
        game.gameNow = NOW_MS;
    }

    void SetUp() override {
        // A fixed seed makes whatever is drawn from std::rand repeat from run to run.
        std::srand(99);
        build();
    }

    // The pointer must point into this fixture's own pool. The slot number then finds the matching
    // die in a copy of the game, which a pointer into the original cannot do.
    std::size_t slotOf(const Die* d) { return static_cast<std::size_t>(d - game.dicePool.data()); }

    // The game as it stands is `expected`. Moves never retire dice, so the grid's
    // pointers into the pool stay comparable.
    void expectState(const Game& expected) { EXPECT_TRUE(sameGame(expected, game)); }

    // Brings every die up to gameNow and retires, as a frame does before drawing.
    void runFrameAt(std::int32_t nowMs) {
        game.gameNow = nowMs;
        // Progress has to be current before dice are retired; in the other order a die whose sink
        // has just ended would stay for another frame.
        advanceDice(game);
        retireDice(game);
    }

    std::int32_t sinkingCount() {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < game.diceCount; ++i) {
            n += game.dicePool[static_cast<std::size_t>(i)].state == Sinking ? 1 : 0;
        }
        return n;
    }

    Game game;
    FakeClock clock{NOW_MS};
};

// The y axis grows downwards, so Down is +1. Codes that name no direction give a zero step, which
// makes the target of such a move the player's own cell.
TEST_F(MovesTest, DirectionSteps) {
    const struct {
        int code;
        Point step;
    } cases[] = {
        {DirDown, {0, 1}}, {DirRight, {1, 0}}, {DirLeft, {-1, 0}}, {DirUp, {0, -1}},
        {0, {0, 0}},       {1, {0, 0}},        {6, {0, 0}},        {255, {0, 0}},
    };
    for (const auto& c : cases) {
        const Point step = directionStep(static_cast<Direction>(c.code));
        EXPECT_EQ(step, c.step) << "code " << c.code;
    }
}

// One die per cell on a row: the player's cell (3, 3), the target (4, 3) and the
// cell behind it (5, 3); the move is always Right. The dice show tops that match
// nothing wherever they land, so each outcome is the move alone.
struct Spot {
    bool occupied;
    DieState state;
    Fixed16 progress;
};

// State and progress mean nothing here, since no die is placed for an unoccupied spot.
constexpr Spot EMPTY{false, Resting, 0};
constexpr Spot RESTING{true, Resting, 0};
constexpr Spot rising(Fixed16 progress) {
    return Spot{true, Rising, progress};
}
constexpr Spot sinking(Fixed16 progress) {
    return Spot{true, Sinking, progress};
}

enum class Outcome { Nothing, Walk, Roll, Swap, Push };

// The figure can step between two heights that differ by less than 0.75, taking the floor as 0 and
// a resting die as 1. Larger steps are refused, with three exceptions: a resting die rolls onto an
// empty cell, a resting die swaps with one lower than 0.25, and from the floor a resting die is
// pushed if the cell behind it is empty.
TEST_F(MovesTest, EveryRowOfTheRules) {
    const struct {
        const char* name;
        Spot under;
        Spot target;
        Spot behind;
        Outcome outcome;
    } cases[] = {
        {"resting die rolls onto an empty cell", RESTING, EMPTY, EMPTY, Outcome::Roll},
        {"rising die at 0.75 holds the figure", rising(0xC000), EMPTY, EMPTY, Outcome::Nothing},
        {"rising die just above 0.75 holds it", rising(0xC0FF), EMPTY, EMPTY, Outcome::Nothing},
        {"rising die below 0.75: step down", rising(0xBFFF), EMPTY, EMPTY, Outcome::Walk},
        {"sinking die at 0.75 holds the figure", sinking(0x4000), EMPTY, EMPTY, Outcome::Nothing},
        {"sinking die whose cleared bits keep 0.75", sinking(0x40FF), EMPTY, EMPTY,
         Outcome::Nothing},
        {"sinking die below 0.75: step down", sinking(0x4100), EMPTY, EMPTY, Outcome::Walk},
        {"sinking die near the floor: step down", sinking(0xFFFF), EMPTY, EMPTY, Outcome::Walk},
        {"resting onto a rising die below 0.25: swap", RESTING, rising(0x3FFF), EMPTY,
         Outcome::Swap},
        {"resting onto a die just spawned: swap", RESTING, rising(0), EMPTY, Outcome::Swap},
        {"resting onto a rising die at 0.25: too deep", RESTING, rising(0x4000), EMPTY,
         Outcome::Nothing},
        {"resting onto a rising die above 0.25: walk", RESTING, rising(0x4100), EMPTY,
         Outcome::Walk},
        {"resting onto a sinking die below 0.25: swap", RESTING, sinking(0xC100), EMPTY,
         Outcome::Swap},
        {"resting onto a sinking die at 0.25: too deep", RESTING, sinking(0xC0FF), EMPTY,
         Outcome::Nothing},
        {"resting onto a sinking die above 0.25: walk", RESTING, sinking(0xBF00), EMPTY,
         Outcome::Walk},
        {"resting onto resting: walk", RESTING, RESTING, EMPTY, Outcome::Walk},
        {"rising at 0.25 onto resting: too high", rising(0x4000), RESTING, EMPTY, Outcome::Nothing},
        {"rising above 0.25 onto resting: walk", rising(0x4100), RESTING, EMPTY, Outcome::Walk},
        {"rising at 0.75 onto a low die: too deep, no swap", rising(0xC000), rising(0), EMPTY,
         Outcome::Nothing},
        {"rising below 0.75 onto a low die: walk", rising(0xBFFF), rising(0), EMPTY, Outcome::Walk},
        {"sinking at 0.25 onto resting: too high", sinking(0xC000), RESTING, EMPTY,
         Outcome::Nothing},
        {"sinking above 0.25 onto resting: walk", sinking(0xBF00), RESTING, EMPTY, Outcome::Walk},
        {"sinking onto a low sinking die: walk, no swap", sinking(0x8000), sinking(0xC100), EMPTY,
         Outcome::Walk},
        {"floor onto an empty cell: walk", EMPTY, EMPTY, EMPTY, Outcome::Walk},
        {"floor onto a rising die below 0.75: climb", EMPTY, rising(0xBFFF), EMPTY, Outcome::Walk},
        {"floor onto a rising die at 0.75: blocked, not pushed", EMPTY, rising(0xC000), EMPTY,
         Outcome::Nothing},
        {"floor onto a sinking die at 0.75: blocked, not pushed", EMPTY, sinking(0x4000), EMPTY,
         Outcome::Nothing},
        {"floor onto a sinking die below 0.75: climb", EMPTY, sinking(0x4100), EMPTY,
         Outcome::Walk},
        {"floor into resting, empty behind: push", EMPTY, RESTING, EMPTY, Outcome::Push},
        {"floor into resting against resting", EMPTY, RESTING, RESTING, Outcome::Nothing},
        {"floor into resting against a low rising die", EMPTY, RESTING, rising(0),
         Outcome::Nothing},
        {"floor into resting against a sinking die", EMPTY, RESTING, sinking(0xFFFF),
         Outcome::Nothing},
    };
    const Point from{3, 3};
    const Point to{4, 3};
    const Point behind{5, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // These stay null for spots without a die. The outcomes that use them, Roll, Swap and
        // Push, appear just in rows that place the die concerned.
        Die* p = nullptr;
        Die* q = nullptr;
        if (c.under.occupied) {
            p = &placeDie(game, from.x, from.y, 2, c.under.state, c.under.progress);
        }
        if (c.target.occupied) {
            q = &placeDie(game, to.x, to.y, 5, c.target.state, c.target.progress);
        }
        if (c.behind.occupied) {
            placeDie(game, behind.x, behind.y, 6, c.behind.state, c.behind.progress);
        }
        game.playerCell = from;
        const Game before = game;
        // The expected changes go to this copy, so the dice must be found in its own pool through
        // slotOf; writing through p or q would alter the game under test.
        Game want = before;

        movePlayer(game, DirRight);

        switch (c.outcome) {
        case Outcome::Nothing:
            break;
        case Outcome::Walk:
            // Walking moves the figure alone: dice, grid and score have to stay as they were.
            want.playerCell = to;
            break;
        // The die travels with the figure, so four things change together: its faces, its own
        // cell, both grid entries and the player's cell. The grid and the die's cell must agree
        // afterwards.
        case Outcome::Roll: {
            Die& wp = want.dicePool[slotOf(p)];
            wp.faces = rolled(wp.faces, DirRight);
            wp.cell = to;
            gridEntry(want, from) = nullptr;
            gridEntry(want, to) = &wp;
            want.playerCell = to;
            break;
        }
        case Outcome::Swap: {
            Die& wp = want.dicePool[slotOf(p)];
            Die& wq = want.dicePool[slotOf(q)];
            wp.faces = rolled(wp.faces, DirRight);
            wp.cell = to;
            wq.cell = from;
            // The low die is crushed as it changes places. Doing the same here expects that the
            // move does it too; the two swap tests further down check what it means for a sinking
            // and a rising die.
            wq.crushDie(want.gameNow);
            gridEntry(want, from) = &wq;
            gridEntry(want, to) = &wp;
            want.playerCell = to;
            break;
        }
        // The die slides one cell on with its faces unchanged, and the player takes the cell it
        // left, standing on the floor.
        case Outcome::Push: {
            Die& wq = want.dicePool[slotOf(q)];
            wq.cell = behind;
            gridEntry(want, to) = nullptr;
            gridEntry(want, behind) = &wq;
            want.playerCell = to;
            break;
        }
        }
        expectState(want);
    }
}

TEST_F(MovesTest, RollCarriesTheFigureInEachDirection) {
    for (const Direction dir : {DirDown, DirRight, DirLeft, DirUp}) {
        SCOPED_TRACE(::testing::Message() << "direction " << int{dir});
        build();
        Die& d = placeDie(game, 3, 3, 4);
        const Faces before = d.faces;
        game.playerCell.set(3, 3);

        movePlayer(game, dir);

        const Point to = Point{3, 3} + directionStep(dir);
        EXPECT_EQ(dieAt(game, 3, 3), nullptr);
        EXPECT_EQ(dieAt(game, to.x, to.y), &d);
        EXPECT_EQ(d.cell, to);
        EXPECT_EQ(game.playerCell, to);
        EXPECT_EQ(d.faces, rolled(before, dir)) << "the roll follows the move's own direction";
        // A roll brings a side face up, so the top has to change. Without this a rollDie that did
        // nothing would satisfy the comparison above.
        EXPECT_NE(d.faces[0], before[0]);
    }
}

TEST_F(MovesTest, NothingLeavesTheBoard) {
    const struct {
        Direction dir;
        Point edge; // an edge cell, the move pointing outwards
    } cases[] = {
        {DirRight, {6, 3}}, {DirLeft, {0, 2}}, {DirDown, {4, 6}},  {DirUp, {1, 0}},
        {DirUp, {6, 0}},    {DirLeft, {0, 0}}, {DirRight, {6, 6}}, {DirDown, {0, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "direction " << int{c.dir} << " at " << c.edge.x << "," << c.edge.y);
        // The cell one step inwards, from which the same move runs into the die on the edge. For
        // Right at (6, 3) it is (5, 3), and the die would have to go to (7, 3).
        const Point inside = c.edge + directionStep(reverse(c.dir));
        // On a resting die at the edge: it does not roll off.
        build();
        placeDie(game, c.edge.x, c.edge.y, 3);
        game.playerCell = c.edge;
        Game before = game;
        movePlayer(game, c.dir);
        expectState(before);

        // On the floor of the edge cell.
        build();
        game.playerCell = c.edge;
        before = game;
        movePlayer(game, c.dir);
        expectState(before);

        // Pushing a resting die that stands on the edge cell.
        build();
        placeDie(game, c.edge.x, c.edge.y, 3);
        game.playerCell = inside;
        before = game;
        movePlayer(game, c.dir);
        expectState(before);
    }
}

TEST_F(MovesTest, NoMoveOnceTheTimeIsUp) {
    // Each board allows a move (roll, swap, push, walk) while time is left.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Point player;
    } boards[] = {
        {"roll", {"", "", "", "...2"}, {3, 3}},
        {"swap", {"", "", "", "...2a"}, {3, 3}},
        {"push", {"", "", "", "....4"}, {3, 3}},
        {"walk", {"", "", "", "....."}, {3, 3}},
    };
    const struct {
        std::int32_t sinceStartMs;
        // The limit counts from gameStart and is exclusive: at +179999 ms a move is still made, at
        // +180000 it is not. Because the start is 5000, gameNow is already 184999 in the first
        // row, so comparing gameNow alone with the limit would refuse that move.
        bool moves;
    } times[] = {{179999, true}, {180000, false}, {180001, false}, {400000, false}};
    for (const auto& b : boards) {
        for (const auto& t : times) {
            SCOPED_TRACE(::testing::Message() << b.name << " at +" << t.sinceStartMs << " ms");
            game = buildBoard(b.rows);
            game.playerCell = b.player;
            game.gameStart = START_MS;
            game.gameNow = START_MS + t.sinceStartMs;
            const Game before = game;
            movePlayer(game, DirRight);
            if (t.moves) {
                // The four boards share the same start and direction, so a successful move puts
                // the player on (4, 3) whichever kind it is.
                EXPECT_EQ(game.playerCell, (Point{4, 3}));
            } else {
                expectState(before);
            }
        }
    }
}

// Walks, climbs and non-moves land no die, so they must not check a match:
// each board holds a group that would sink if its cell were checked.
TEST_F(MovesTest, OnlyLandingADieChecksForAMatch) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Point player;
        int code;
        Point endsAt;
    } cases[] = {
        {"walk across tops", {"", "", "....3", "...33"}, {3, 3}, DirRight, {4, 3}},
        {"climb onto a low die", {"", "", "....3", "...c3"}, {2, 3}, DirRight, {3, 3}},
        {"step down from a low die", {"", "", "...3.", "..3c."}, {3, 3}, DirRight, {4, 3}},
        {"code 0 on a die", {"", "", "...3", "..33"}, {3, 3}, 0, {3, 3}},
        {"code 1 on a die", {"", "", "...3", "..33"}, {3, 3}, 1, {3, 3}},
        {"code 6 on a die", {"", "", "...3", "..33"}, {3, 3}, 6, {3, 3}},
        {"code 255 on a die", {"", "", "...3", "..33"}, {3, 3}, 255, {3, 3}},
        {"code 0 on the floor beside a die", {"", "", "", "..3.3"}, {3, 3}, 0, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.rows);
        game.playerCell = c.player;
        Game want = game;
        want.playerCell = c.endsAt;

        movePlayer(game, static_cast<Direction>(c.code));

        expectState(want);
    }
}

TEST_F(MovesTest, RollChecksTheNewTopOnce) {
    // The die under the player shows 3 and brings 4 up when rolled Right onto
    // (3, 3), where three 4s wait around it. It rolls onto an empty cell or
    // swaps with a low 6, which takes the cell it left.
    for (const char* target : {"....4", "...f4"}) {
        SCOPED_TRACE(target);
        build({"", "", "...4", target, "...4"});
        Die& d = placeDie(game, 2, 3, 1);
        // The face given to placeDie does not matter, since the faces are replaced here before the
        // move.
        d.faces = facesRollingTo(4, DirRight);
        ASSERT_EQ(d.faces[0], 3);
        game.playerCell.set(2, 3);

        movePlayer(game, DirRight);

        ASSERT_EQ(dieAt(game, 3, 3), &d);
        EXPECT_EQ(d.faces[0], 4);
        EXPECT_EQ(d.state, Sinking) << "the group takes the die the player rides";
        EXPECT_EQ(sinkingCount(), 4);
        EXPECT_EQ(game.score, 16) << "one check: 4 x 4 at chain level 1";
    }
}

TEST_F(MovesTest, PushKeepsTheTopAndChecksWhereTheDieLands) {
    // The 3 at (2, 3) slides to (3, 3), next to two more 3s.
    build({"", "", "", "..3.3", "...3"});
    Die& d = *dieAt(game, 2, 3);
    const Faces before = d.faces;
    game.playerCell.set(1, 3);

    movePlayer(game, DirRight);

    EXPECT_EQ(game.playerCell, (Point{2, 3}));
    EXPECT_EQ(dieAt(game, 3, 3), &d);
    EXPECT_EQ(d.faces, before) << "a push slides the die without rolling it";
    EXPECT_EQ(sinkingCount(), 3);
    EXPECT_EQ(game.score, 9) << "one check: 3 x 3 at chain level 1";
}

TEST_F(MovesTest, DieRisingUnderTheFigureCarriesIt) {
    game.playerCell.set(3, 3);
    Die* d = spawnDieAt(game, 3, 3);
    const std::int32_t born = game.gameNow;

    // 2249 ms into the rise the die is just below 0.75: step down, climb back.
    runFrameAt(born + 2249);
    ASSERT_LT(d->dieHeight(), STEP_LIMIT);
    movePlayer(game, DirRight);
    EXPECT_EQ(game.playerCell, (Point{4, 3}));
    // The way back up works because the clock has not moved: the step from the floor is as high as
    // the step down was.
    movePlayer(game, DirLeft);
    EXPECT_EQ(game.playerCell, (Point{3, 3}));

    // At 2250 ms it is exactly 0.75 high: no way down.
    runFrameAt(born + 2250);
    ASSERT_EQ(d->dieHeight(), STEP_LIMIT);
    for (const Direction dir : {DirDown, DirRight, DirLeft, DirUp}) {
        movePlayer(game, dir);
        EXPECT_EQ(game.playerCell, (Point{3, 3})) << "direction " << int{dir};
    }

    // Once it rests, a move onto an empty cell rolls it.
    runFrameAt(born + 3000);
    ASSERT_EQ(d->state, Resting);
    const Faces before = d->faces;
    movePlayer(game, DirDown);
    EXPECT_EQ(game.playerCell, (Point{3, 4}));
    EXPECT_EQ(dieAt(game, 3, 4), d);
    EXPECT_EQ(d->faces, rolled(before, DirDown));
}

TEST_F(MovesTest, SwapWithASinkingLowDieRemovesItNextFrame) {
    Die& p = placeDie(game, 3, 3, 2);
    // 6032 ms into its sink a die first counts as low.
    Die& q = placeDie(game, 4, 3, 5, Sinking);
    q.stateStart = game.gameNow - 6032;
    q.advanceDie(game.gameNow);
    ASSERT_TRUE(q.isDieLow());
    // Taken before the move, which rolls the die itself. The final checks find the remaining die
    // by its cell, not through p, because dice have been retired in between.
    const Faces landed = rolled(p.faces, DirRight);
    game.playerCell.set(3, 3);

    movePlayer(game, DirRight);

    ASSERT_EQ(dieAt(game, 3, 3), &q);
    EXPECT_EQ(q.dieHeight(), 0) << "crushed";
    // One millisecond is enough just because the die was crushed; left to its own sink it would
    // have had almost two seconds to go.
    runFrameAt(game.gameNow + 1);
    EXPECT_EQ(game.diceCount, 1);
    EXPECT_EQ(dieAt(game, 3, 3), nullptr);
    ASSERT_NE(dieAt(game, 4, 3), nullptr);
    EXPECT_EQ(dieAt(game, 4, 3)->faces, landed);
    EXPECT_EQ(game.playerCell, (Point{4, 3}));
}

TEST_F(MovesTest, SwapWithARisingLowDieLetsItRiseOnTheCellLeft) {
    placeDie(game, 3, 3, 2);
    Die* q = spawnDieAt(game, 4, 3);
    // This also replaces the faces the spawn chose, so the outcome does not depend on the random
    // sequence.
    q->faces = facesShowing(6); // nothing to match with the landing 3
    const std::int32_t born = game.gameNow;
    // 700 of 3000 ms is progress 0x3BBB, under the 0x4000 that stands for 0.25, so the die is
    // still low enough to swap.
    runFrameAt(born + 700);
    ASSERT_TRUE(q->isDieLow());
    const Fixed16 progress = q->progress;
    game.playerCell.set(3, 3);

    movePlayer(game, DirRight);

    ASSERT_EQ(dieAt(game, 3, 3), q);
    // Crushing leaves a rising die alone. State, progress and start time are kept, so the rise
    // ends 3000 ms after the spawn and not after the swap.
    EXPECT_EQ(q->state, Rising);
    EXPECT_EQ(q->progress, progress);
    EXPECT_EQ(q->stateStart, born);
    runFrameAt(born + 3000);
    // Both dice survive the frame, in contrast to the swap with a sinking die, where the count
    // drops to one.
    ASSERT_EQ(game.diceCount, 2);
    ASSERT_NE(dieAt(game, 3, 3), nullptr);
    EXPECT_EQ(dieAt(game, 3, 3)->state, Resting) << "it finished its rise where it was sent";
    EXPECT_EQ(dieAt(game, 3, 3)->faces[0], 6);
    EXPECT_EQ(game.playerCell, (Point{4, 3}));
}

} // namespace
