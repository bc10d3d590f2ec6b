// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

#include "dice/clock.h"
#include "dice/game.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"
#include "replay/record.h"

// Gives a record's actions and clock readings back to the loop, pass by
// pass: the loop takes its clock and its actions from the player as it took
// them from the recorder. The player does not know which action or which step
// of a frame asks for a reading; it only checks that each pass takes exactly
// the readings the record holds for it. A read beyond them, or one left over
// when the pass ends, makes the replay faulty: the record is not one this
// game made.
class ReplayPlayer final : public Clock, public ActionSource {
  public:
    // Plays `played` (which must outlive the playing) from its start: puts
    // the state it starts from into `game` and `loop`.
    void begin(const ReplayRecord& played, Game& game, LoopState& loop);
    void end() { record_ = nullptr; }
    bool playing() const { return record_ != nullptr; }
    bool finished() const { return pass_ >= record_->passCount(); }
    bool faulty() const { return faulty_; }
    std::int32_t pass() const { return pass_; } // the pass being played

    // The pass's next action; false once its drain is over.
    bool next(LoopAction& action) override;
    // The pass's next reading; past them, the last one given again, and the
    // replay is faulty.
    std::int32_t nowMs() override;
    // After each pass's frame.
    void endPass();

  private:
    const ReplayRecord* record_ = nullptr; // none: not playing
    std::int32_t pass_ = 0;
    std::size_t nextAction_ = 0;
    std::size_t nextReading_ = 0;
    std::int32_t lastMs_ = 0;
    bool faulty_ = false;
};
