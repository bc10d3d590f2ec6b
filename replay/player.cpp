// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/player.h"

void ReplayPlayer::begin(const ReplayRecord& played, Game& game, LoopState& loop) {
    record_ = &played;
    game = played.startGame;
    loop = played.startLoop;
    pass_ = 0;
    nextAction_ = 0;
    nextReading_ = 0;
    lastMs_ = played.startGame.gameNow;
    faulty_ = false;
}

bool ReplayPlayer::next(LoopAction& action) {
    if (finished() || nextAction_ >= record_->actions.size() ||
        record_->actions[nextAction_].pass != pass_) {
        return false;
    }
    action = record_->actions[nextAction_++].action;
    return true;
}

std::int32_t ReplayPlayer::nowMs() {
    if (!finished() && nextReading_ < static_cast<std::size_t>(
                                          record_->passEnds[static_cast<std::size_t>(pass_)])) {
        lastMs_ = record_->readings[nextReading_++];
    } else {
        faulty_ = true; // the game reads the clock where its record has no reading
    }
    return lastMs_;
}

void ReplayPlayer::endPass() {
    if (finished()) {
        return;
    }
    const auto passEnd =
        static_cast<std::size_t>(record_->passEnds[static_cast<std::size_t>(pass_)]);
    if (nextReading_ != passEnd) {
        faulty_ = true; // a reading of the record that the game did not take
        nextReading_ = passEnd;
    }
    ++pass_;
}
