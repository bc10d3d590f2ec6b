// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "app/main_loop.h"
#include "app/replay_record.h"

// Records the game in play as a ReplayRecord, from what the loop drains and
// what the clock answers, for the web edition's replay links. Every new game
// starts the record afresh; the frame on which a game's time runs out ends
// it. Anything the recorder cannot account for (a clock reading where none
// belongs, a record grown past its limits) drops the game in play: it gets no
// record rather than a wrong one.
//
// The loop tells it, in order: beginPass; for each action polled, polled
// (before the action acts); drainEnded; then the frame runs. Every clock
// reading goes to clockRead as the clock answers it.
struct GameRecorder {
    ReplayRecord record;
    std::vector<std::uint8_t> bytes; // the last finished game's record
    const LoopState* loop = nullptr;
    bool recording = false;
    bool inDrain = false;
    // This pass's frame is the visit's very first: it reads the clock for
    // lastTick and then starts the first game.
    bool firstFrameAhead = false;
    std::int32_t startReadsDue = 0; // newGame's two readings still to come
    bool actionOpen = false;        // the last action recorded may still read the clock
    bool frameRead = true;          // this pass's frame has read the clock

    // Room for a three-minute game at 180 frames a second, taken once: a
    // game within it records without allocating.
    void reserve();
    void beginPass(const LoopState& passLoop, bool firstFrame);
    void polled(LoopAction action);
    void drainEnded();
    void clockRead(std::int32_t ms);
    // After the frame on which the game's time ran out: the game's record, or
    // no bytes when it could not be kept whole. Recording stops until the
    // next new game.
    const std::vector<std::uint8_t>& finish(std::int32_t finalScore, std::uint64_t lastFrameHash);

  private:
    void start(std::int32_t lastTickMs);
    void drop() { recording = false; }
};

// The web edition's recorder, fed by its loop and clock (app/game_replay.h).
extern GameRecorder gameRecorder;
