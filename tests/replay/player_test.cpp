// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/player.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/game_dump.h"

namespace {

// Three passes: a new game and a move with three readings, one reading, and
// the probe's two actions with three.
ReplayRecord threePasses() {
    ReplayRecord r;
    // The start differs from a plain new game in its last tick, frame count and first-frame flag,
    // so a begin that left one of them out would show.
    r.startGame = freshGameAt(900);
    r.startGame.lastTick = 880;
    r.startLoop.frameCount = 12;
    r.startLoop.firstFrameDue = false;
    r.readings = {1000, 1001, 1016, 1032, 1040, 1044, 1048};
    // Running totals of readings, not counts per pass: pass 0 takes indexes 0 to 2, pass 1 index 3
    // and pass 2 indexes 4 to 6. The last total equals the number of readings.
    r.passEnds = {3, 4, 7};
    r.actions = {{0, LoopAction::NewGame},
                 {0, LoopAction::MoveUp},
                 {2, LoopAction::ProbeStart},
                 {2, LoopAction::ProbeReport}};
    return r;
}

// Takes actions until next returns false, which ends the current pass only; those of a later pass
// come after endPass.
std::vector<LoopAction> drain(ReplayPlayer& player) {
    std::vector<LoopAction> actions;
    LoopAction action = LoopAction::None;
    while (player.next(action)) {
        actions.push_back(action);
    }
    return actions;
}

TEST(ReplayPlayerTest, BeginPutsTheStateTheRecordStartsFrom) {
    const ReplayRecord record = threePasses();
    // Another clock value and a score of 5, so that equality below proves begin replaced the whole
    // game.
    Game game = freshGameAt(77777);
    game.score = 5;
    LoopState loop;
    ReplayPlayer player;
    player.begin(record, game, loop);
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(game, record.startGame);
    EXPECT_EQ(loop.frameCount, 12);
    EXPECT_FALSE(loop.firstFrameDue);
    EXPECT_EQ(player.pass(), 0);
}

TEST(ReplayPlayerTest, EachPassGivesItsActionsAndItsReadingsInTurn) {
    const ReplayRecord record = threePasses();
    Game game;
    LoopState loop;
    ReplayPlayer player;
    player.begin(record, game, loop);

    EXPECT_EQ(drain(player), (std::vector<LoopAction>{LoopAction::NewGame, LoopAction::MoveUp}));
    EXPECT_EQ(player.nowMs(), 1000);
    EXPECT_EQ(player.nowMs(), 1001);
    EXPECT_EQ(player.nowMs(), 1016);
    player.endPass();
    // Pass 1 has no actions, and those of pass 2 must not come early.
    EXPECT_TRUE(drain(player).empty());
    EXPECT_EQ(player.nowMs(), 1032);
    player.endPass();
    LoopAction action = LoopAction::None;
    ASSERT_TRUE(player.next(action));
    EXPECT_EQ(action, LoopAction::ProbeStart);
    EXPECT_EQ(player.nowMs(), 1040) << "readings and actions in whatever order the pass asks";
    ASSERT_TRUE(player.next(action));
    EXPECT_EQ(player.nowMs(), 1044);
    EXPECT_FALSE(player.next(action));
    EXPECT_EQ(player.nowMs(), 1048);
    // Every action and reading is used up by now, yet the last pass lasts until its endPass.
    EXPECT_FALSE(player.finished());
    player.endPass();
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.faulty());
    EXPECT_TRUE(drain(player).empty()) << "nothing after the last pass";
}

// A pass that takes a reading more, or one fewer, than its record holds: the
// record is not one this game made.
TEST(ReplayPlayerTest, AReadingBeyondOrLeftOverMakesTheReplayFaulty) {
    const ReplayRecord record = threePasses();
    const struct {
        const char* name;
        std::vector<int> readsAPass;
        bool faulty;
        // Shows where the readings stand after a mismatch. With {2, 1, 3}, endPass must skip the
        // unread 1016: pass 1 then gets 1032 and pass 2 ends on 1048, where without the skip it
        // would end on 1044.
        std::int32_t lastGiven;
    } cases[] = {
        {"as recorded", {3, 1, 3}, false, 1048},
        {"a reading beyond pass 1's", {3, 2, 3}, true, 1048},
        {"pass 0 takes one fewer", {2, 1, 3}, true, 1048},
        {"the last pass takes none", {3, 1, 0}, true, 1032},
        {"a read after the last pass", {3, 1, 4}, true, 1048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        LoopState loop;
        ReplayPlayer player;
        player.begin(record, game, loop);
        // Kept across passes, so a last pass without reads leaves pass 1's 1032.
        std::int32_t last = 0;
        for (const int reads : c.readsAPass) {
            drain(player);
            for (int r = 0; r < reads; ++r) {
                last = player.nowMs();
            }
            player.endPass();
        }
        // A faulty replay still runs through its three passes to the end.
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(player.faulty(), c.faulty);
        EXPECT_EQ(last, c.lastGiven) << "past its readings, the last one given";
    }
}

} // namespace
