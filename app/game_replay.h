// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/frame.h"
#include "app/main_loop.h"
#include "app/replay_record.h"

// The web edition's record and replay, at the two places where the game meets
// the outside world: the clock (throughReplay, which its clockNowMs answers
// through) and the loop's drain (the action sources below). Live, the game
// reads SDL's queue and the page's clock, and the recorder notes both; in a
// replay both come from a record instead, and the game's own loop, rules and
// drawing run as they ran when it was recorded.

// Hands a record's actions and clock readings to the loop, pass by pass. The
// game asks for the readings itself, so each step's are offered before it
// runs, and a step that takes more or fewer than offered marks the replay
// faulty: the record is not one this game made.
struct ReplayPlayer {
    const ReplayRecord* record = nullptr; // none: the live clock and drain
    std::int32_t pass = 0;                // the pass being played
    std::size_t nextAction = 0;
    bool gameBegun = false; // pass 0's new game has been handed out
    std::array<std::int32_t, 2> offered{};
    std::int32_t offeredCount = 0;
    std::int32_t taken = 0;
    std::int32_t lastMs = 0;
    bool faulty = false;

    // Puts back what the recorded game took over (into the rules' state, the
    // probe and `loop`); from here on the clock and the drain are the record's.
    void begin(const ReplayRecord& played, LoopState& loop);
    void end() { record = nullptr; }
    bool playing() const { return record != nullptr; }
    bool finished() const;
    // The drain's next action of the pass, after the new game that begins
    // pass 0; false when the pass's frame is next.
    bool nextActionOfPass(LoopAction& action);
    std::int32_t clockRead();
    // After each pass's frame.
    void frameEnded();

  private:
    void offer(std::int32_t count, std::int32_t first, std::int32_t second);
    void checkTaken();
};

// The replay being played: written by startReplay and checkReplay.
extern ReplayPlayer replayPlayer;

// What the web edition's clock answers for the page's reading liveMs: the
// replay's next reading while one plays, else liveMs, which the recorder notes.
std::int32_t throughReplay(std::int32_t liveMs);

// One pass of the live loop, recorded: its drain takes SDL's queue, or
// another source (a benchmark's scripted player).
void recordedLoopPass(LoopState& loop, const FrameTarget& target,
                      ActionSource nextAction = pollSdlAction);
// Begins showing a replay: the sheet set up as the first frame sets it up,
// without the first frame's game, which is the record's instead.
void startReplay(const ReplayRecord& record, LoopState& loop);
// One recorded pass, played through the same loop.
void replayedLoopPass(LoopState& loop, const FrameTarget& target);

struct ReplayCheck {
    bool playsAsRecorded = false; // every reading taken where the record has it
    bool endsTimeUp = false;      // the game's time ran out on the last pass, not before
    std::int32_t score = 0;
    bool whole = false; // both, and the score the record claims
};

// Plays a record through unseen, without drawing, to its end, and leaves the
// game there (its last frame is then drawn as it was). The probe's lines are
// not written.
ReplayCheck playUnseen(const ReplayRecord& record);
// playUnseen, and then the game back as it was before: a refused link must
// leave the visit's own game as if no replay had been tried.
ReplayCheck checkReplay(const ReplayRecord& record);
