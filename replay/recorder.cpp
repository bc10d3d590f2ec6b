// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/recorder.h"

#include <cstddef>

// Sits between the loop and its live clock and actions, handing both on unchanged and adding to
// record_ while recording_ is set. Passes turn on drainOver_: the call of next that finds no
// action sets it, readings made after that still join the same pass, and the following call opens
// a new one. finish then encodes what has gathered.
void GameRecorder::reserve() {
    record_.readings.reserve(std::size_t{180} * 180 + 64);
    record_.passEnds.reserve(std::size_t{180} * 180);
    record_.actions.reserve(4096);
    bytes_.reserve(std::size_t{64} << 10);
}

// What the game takes over is copied as the new game is about to begin; the
// pass in hand becomes the record's pass 0.
void GameRecorder::start() {
    recording_ = true;
    record_.startGame = game_;
    record_.startLoop = loop_;
    record_.readings.clear();
    record_.passEnds.clear();
    // nowMs and beginPass use passEnds.back(), so the list must hold an entry whenever recording_
    // is set.
    record_.passEnds.push_back(0);
    record_.actions.clear();
    passActions_ = 0;
}

void GameRecorder::beginPass() {
    if (!recording_) {
        return;
    }
    if (record_.passCount() >= MAX_RECORD_PASSES) {
        drop();
        return;
    }
    // A pass opens with no readings of its own: ends of {3} become {3, 3}, and one reading then
    // makes them {3, 4}.
    record_.passEnds.push_back(record_.passEnds.back());
    passActions_ = 0;
}

std::int32_t GameRecorder::nowMs() {
    const std::int32_t ms = liveClock_.nowMs();
    if (recording_) {
        if (record_.readings.size() >= std::size_t{MAX_RECORD_READINGS}) {
            drop();
        } else {
            record_.readings.push_back(ms);
            record_.passEnds.back() = static_cast<std::int32_t>(record_.readings.size());
        }
    }
    return ms;
}

bool GameRecorder::next(LoopAction& action) {
    if (drainOver_) {
        drainOver_ = false;
        beginPass();
    }
    if (!liveActions_.next(action)) {
        drainOver_ = true;
        if (loop_.firstFrameDue) {
            start(); // the frame ahead starts the visit's first game
        }
        return false;
    }
    // Starting before the push below makes the NewGame the first action of pass 0 in the emptied
    // record.
    if (action == LoopAction::NewGame) {
        start();
    }
    if (!recording_ || action == LoopAction::None || action == LoopAction::Quit) {
        return true;
    }
    if (record_.actions.size() >= std::size_t{MAX_RECORD_ACTIONS} ||
        passActions_ >= MAX_PASS_ACTIONS) {
        // Only the recording ends here; the loop still gets its action.
        drop();
        return true;
    }
    record_.actions.push_back({record_.passCount() - 1, action});
    ++passActions_;
    return true;
}

const std::vector<std::uint8_t>& GameRecorder::finish(std::int32_t finalScore,
                                                      std::uint64_t lastFrameHash) {
    bytes_.clear();
    if (recording_) {
        record_.score = finalScore;
        record_.frameHash = lastFrameHash;
        encodeRecord(record_, bytes_); // leaves no bytes when it cannot
    }
    recording_ = false;
    return bytes_;
}
