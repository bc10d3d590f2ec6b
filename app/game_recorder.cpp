// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/game_recorder.h"

#include <cstddef>

#include "dice/clock.h"
#include "dice/game_step.h"

GameRecorder gameRecorder;

void GameRecorder::reserve() {
    record.frameMs.reserve(std::size_t{180} * 180);
    record.actions.reserve(4096);
    bytes.reserve(std::size_t{64} << 10);
}

void GameRecorder::beginPass(const LoopState& passLoop, bool firstFrame) {
    if (recording && !frameRead) {
        drop(); // a frame that did not read the clock: not the loop this records
    }
    loop = &passLoop;
    inDrain = true;
    firstFrameAhead = firstFrame;
    actionOpen = false;
    frameRead = false;
}

// What the game takes over is read as the new game is about to begin.
void GameRecorder::start(std::int32_t lastTickMs) {
    recording = true;
    record.frameMs.clear();
    record.actions.clear();
    record.inherited = {lastTickMs, idleTimer,     lastDiceCount,  spawnTimer,
                        gameNow,    fpsProbeStart, fpsProbeFrames, loop->frameCount};
    startReadsDue = 2;
    actionOpen = false;
}

void GameRecorder::polled(LoopAction action) {
    if (action == LoopAction::NewGame) {
        start(lastTick);
        return;
    }
    if (!recording) {
        return;
    }
    actionOpen = false;
    if (startReadsDue != 0) {
        drop();
        return;
    }
    // A quit ends the loop, so no finished game's record goes on past it.
    if (action == LoopAction::None || action == LoopAction::Quit) {
        return;
    }
    if (record.actions.size() >= static_cast<std::size_t>(MAX_RECORD_ACTIONS)) {
        drop();
        return;
    }
    record.actions.push_back({static_cast<std::int32_t>(record.frameMs.size()), action, false, 0});
    actionOpen = true;
}

void GameRecorder::drainEnded() {
    inDrain = false;
    actionOpen = false;
    if (recording && startReadsDue != 0) {
        drop();
    }
}

void GameRecorder::clockRead(std::int32_t ms) {
    if (firstFrameAhead && !inDrain) {
        firstFrameAhead = false;
        start(ms); // the first frame's lastTick; its newGame comes next
        return;
    }
    if (!recording) {
        return;
    }
    if (startReadsDue == 2) {
        record.seedMs = ms;
        startReadsDue = 1;
    } else if (startReadsDue == 1) {
        record.startMs = ms;
        startReadsDue = 0;
    } else if (inDrain) {
        if (!actionOpen) {
            drop();
            return;
        }
        record.actions.back().readsClock = true;
        record.actions.back().clockMs = ms;
        actionOpen = false;
    } else if (frameRead || record.frameMs.size() >= static_cast<std::size_t>(MAX_RECORD_PASSES)) {
        drop();
    } else {
        record.frameMs.push_back(ms);
        frameRead = true;
    }
}

const std::vector<std::uint8_t>& GameRecorder::finish(std::int32_t finalScore,
                                                      std::uint64_t lastFrameHash) {
    bytes.clear();
    if (recording && frameRead) {
        record.score = finalScore;
        record.frameHash = lastFrameHash;
        encodeRecord(record, bytes); // leaves no bytes when it cannot
    }
    recording = false;
    return bytes;
}
