// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/recorder.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"
#include "tests/support/scripted_actions.h"

namespace {

// The recorder between a loop and its live sources. The test plays the loop:
// it asks for actions and readings in the order a pass would, with no rules
// behind them, so that the record shows only what was asked for.
class GameRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override { loop.firstFrameDue = false; }

    // The drain's next action, which must be `expected`.
    void take(LoopAction expected) {
        LoopAction action = LoopAction::None;
        ASSERT_TRUE(recorder.next(action));
        EXPECT_EQ(action, expected);
    }
    // The end of the drain.
    void drainEnds() {
        LoopAction action = LoopAction::None;
        EXPECT_FALSE(recorder.next(action));
    }
    // `count` readings, the live clock a millisecond on for each.
    void read(int count) {
        for (int i = 0; i < count; ++i) {
            ++clock.ms;
            EXPECT_EQ(recorder.nowMs(), static_cast<std::int32_t>(clock.ms)) << "the live reading";
        }
    }

    FakeClock clock{1000};
    ScriptedActions live;
    Game game = freshGameAt(1000);
    LoopState loop;
    GameRecorder recorder{clock, live, game, loop};
};

TEST_F(GameRecorderTest, ActionsAndReadingsAreNotedPassByPassAsTheyCome) {
    live.pending = {LoopAction::NewGame, LoopAction::MoveUp};
    take(LoopAction::NewGame);
    read(2); // however many a new game takes
    take(LoopAction::MoveUp);
    drainEnds();
    read(1);
    // A pass of three readings, and one of none.
    live.pending = {LoopAction::ProbeStart};
    take(LoopAction::ProbeStart);
    read(1);
    drainEnds();
    read(2);
    drainEnds();

    ASSERT_TRUE(recorder.recording());
    const ReplayRecord& r = recorder.record();
    EXPECT_EQ(r.readings, (std::vector<std::int32_t>{1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_EQ(r.passEnds, (std::vector<std::int32_t>{3, 6, 6}));
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[0].action, LoopAction::NewGame);
    EXPECT_EQ(r.actions[1].action, LoopAction::MoveUp);
    EXPECT_EQ(r.actions[1].pass, 0);
    EXPECT_EQ(r.actions[2].action, LoopAction::ProbeStart);
    EXPECT_EQ(r.actions[2].pass, 1);
}

TEST_F(GameRecorderTest, EachNewGameStartsAfreshFromTheStateBeforeIt) {
    drainEnds();
    read(1);
    EXPECT_FALSE(recorder.recording()) << "no game has begun";

    for (const std::int32_t frames : {300, 900}) {
        SCOPED_TRACE(frames);
        game.gameNow = 4000 + frames;
        game.idleTimer = frames;
        game.score = frames;
        loop.frameCount = frames;
        loop.fpsProbeStart = 3900;
        live.pending = {LoopAction::MoveLeft, LoopAction::NewGame, LoopAction::MoveRight};
        take(LoopAction::MoveLeft);
        const Game before = game;
        take(LoopAction::NewGame);
        take(LoopAction::MoveRight);
        drainEnds();
        read(1);

        const ReplayRecord& r = recorder.record();
        EXPECT_EQ(r.startGame, before);
        EXPECT_EQ(r.startLoop.frameCount, frames);
        EXPECT_EQ(r.startLoop.fpsProbeStart, 3900);
        EXPECT_EQ(r.passCount(), 1);
        ASSERT_EQ(r.actions.size(), 2u) << "the move before the new game is the old game's";
        EXPECT_EQ(r.actions[0].action, LoopAction::NewGame);
        EXPECT_EQ(r.readings.size(), 1u);
    }
}

// Keys before the very first frame act on the game before any: the record
// starts from what they left, and its pass 0 is that frame alone.
TEST_F(GameRecorderTest, TheFirstGameStartsOnceTheFirstDrainIsOver) {
    loop.firstFrameDue = true;
    live.pending = {LoopAction::ProbeStart, LoopAction::NewGame, LoopAction::MoveUp};
    take(LoopAction::ProbeStart);
    read(1);
    loop.fpsProbeStart = static_cast<std::int32_t>(clock.ms);
    take(LoopAction::NewGame);
    read(2);
    take(LoopAction::MoveUp);
    drainEnds();
    loop.firstFrameDue = false; // the frame starts the first game
    read(4);
    drainEnds();
    read(1);

    const ReplayRecord& r = recorder.record();
    EXPECT_TRUE(r.startLoop.firstFrameDue);
    EXPECT_EQ(r.startLoop.fpsProbeStart, 1001);
    EXPECT_TRUE(r.actions.empty());
    EXPECT_EQ(r.readings, (std::vector<std::int32_t>{1004, 1005, 1006, 1007, 1008}));
    EXPECT_EQ(r.passEnds, (std::vector<std::int32_t>{4, 5}));
}

TEST_F(GameRecorderTest, QuitsAndActionsThatDoNothingAreLeftOut) {
    live.pending = {LoopAction::NewGame, LoopAction::None, LoopAction::Quit, LoopAction::MoveDown};
    take(LoopAction::NewGame);
    take(LoopAction::None);
    take(LoopAction::Quit);
    take(LoopAction::MoveDown);
    drainEnds();
    const ReplayRecord& r = recorder.record();
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[1].action, LoopAction::MoveDown);
}

TEST_F(GameRecorderTest, FinishGivesTheGameOnceAndNothingWithoutOne) {
    EXPECT_TRUE(recorder.finish(0, 0).empty()) << "no game has begun";
    live.pending = {LoopAction::NewGame};
    take(LoopAction::NewGame);
    read(2);
    drainEnds();
    read(1);
    const std::vector<std::uint8_t> bytes = recorder.finish(42, 0xABCDEF);
    ReplayRecord back;
    ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), back), RecordFault::None);
    EXPECT_EQ(back.readings, (std::vector<std::int32_t>{1001, 1002, 1003}));
    EXPECT_EQ(back.score, 42);
    EXPECT_EQ(back.frameHash, 0xABCDEFu);
    EXPECT_FALSE(recorder.recording());
    drainEnds();
    read(1);
    EXPECT_TRUE(recorder.finish(42, 0).empty()) << "recording stops until the next new game";
}

// A game grown past what a record holds gets no record rather than a wrong
// one. Its pass 0 holds its new game too.
TEST_F(GameRecorderTest, AGamePastTheRecordsLimitsIsDropped) {
    const struct {
        const char* name;
        std::int32_t passes;
        std::int32_t readingsAPass;
        std::int32_t movesAPass;
        bool kept;
    } cases[] = {
        {"too many passes", MAX_RECORD_PASSES + 1, 1, 0, false},
        {"too many readings", 2, MAX_RECORD_READINGS / 2 + 1, 0, false},
        {"too many actions", 2, 1, MAX_RECORD_ACTIONS / 2 + 1, false},
        {"a full queue's actions in a pass", 1, 1, MAX_PASS_ACTIONS - 1, true},
        {"more actions in a pass", 1, 1, MAX_PASS_ACTIONS, false},
        {"more than a queue's actions in two passes", 2, 1, 8000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        live.pending = {LoopAction::NewGame};
        take(LoopAction::NewGame);
        for (std::int32_t p = 0; p < c.passes; ++p) {
            live.pending.insert(live.pending.end(), static_cast<std::size_t>(c.movesAPass),
                                LoopAction::MoveUp);
            for (std::int32_t m = 0; m < c.movesAPass; ++m) {
                take(LoopAction::MoveUp);
            }
            drainEnds();
            for (std::int32_t r = 0; r < c.readingsAPass; ++r) {
                recorder.nowMs();
            }
        }
        EXPECT_EQ(recorder.recording(), c.kept);
        EXPECT_EQ(recorder.finish(0, 0).empty(), !c.kept);
    }
}

} // namespace
