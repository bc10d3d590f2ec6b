// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "dice/clock.h"
#include "dice/game.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"
#include "replay/record.h"

// Records the game in play as a ReplayRecord, for the web edition's replay
// links. The loop takes its clock and its actions from the recorder, which
// hands on what the live ones give and notes each reading and each action as
// the loop takes it: the readings of a pass are simply those made between
// its drain's start and the next one's, however many the rules and the probe
// asked for. Every new game starts the record afresh from the state as it
// stands (before a NewGame acts, or once the drain before the very first
// frame is over); finish, after the frame on which the game's time ran out,
// gives its bytes. A record grown past its limits drops the game in play: it
// gets no record rather than a wrong one. Quits and actions that do nothing
// are left out: a quit ends the loop, so no finished game goes on past it.
class GameRecorder final : public Clock, public ActionSource {
  public:
    // The live clock and actions, and the game and loop they drive.
    GameRecorder(Clock& liveClock, ActionSource& liveActions, const Game& game,
                 const LoopState& loop)
        : liveClock_(liveClock), liveActions_(liveActions), game_(game), loop_(loop) {}

    // Room for a three-minute game at 180 frames a second, taken once: a
    // game within it records without allocating.
    void reserve();

    std::int32_t nowMs() override;
    bool next(LoopAction& action) override;

    // After the frame on which the game's time ran out: the game's record, or
    // no bytes when it could not be kept whole. Recording stops until the
    // next new game.
    const std::vector<std::uint8_t>& finish(std::int32_t finalScore, std::uint64_t lastFrameHash);

    bool recording() const { return recording_; }
    const ReplayRecord& record() const { return record_; }

  private:
    void start();
    void beginPass();
    void drop() { recording_ = false; }

    Clock& liveClock_;
    ActionSource& liveActions_;
    const Game& game_;
    const LoopState& loop_;
    ReplayRecord record_;
    std::vector<std::uint8_t> bytes_; // the last finished game's record
    bool recording_ = false;
    bool drainOver_ = true;        // the next action asked for begins a pass
    std::int32_t passActions_ = 0; // the record's actions in the pass in hand
};
