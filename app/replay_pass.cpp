// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/replay_pass.h"

#include "app/main_loop.h"
#include "app/output.h"

namespace {

FramePixels noPixels() {
    return {};
}

void presentNothing() {}

// A frame nobody sees: the rules' step alone.
const FrameTarget UNSEEN_FRAME{noPixels, presentNothing, nullptr};

} // namespace

void replayedLoopPass(Game& game, LoopState& loop, const FrameTarget& target,
                      ReplayPlayer& player) {
    runLoopPass(game, loop, target, player, player);
    player.endPass();
}

// A recorder ends its record on the frame that ends the game, so the game
// must not end before the last pass. The probe's lines come when the replay
// is shown, not here.
ReplayCheck playUnseen(const ReplayRecord& record, Game& game, LoopState& loop) {
    ReplayPlayer player;
    player.begin(record, game, loop);
    const bool muted = linesMuted;
    linesMuted = true;
    bool endedEarly = false;
    while (!player.finished() && !player.faulty() && !endedEarly) {
        replayedLoopPass(game, loop, UNSEEN_FRAME, player);
        endedEarly = game.gameOver && !player.finished();
    }
    linesMuted = muted;
    ReplayCheck check;
    check.playsAsRecorded = !player.faulty();
    check.endsTimeUp = game.gameOver && player.finished();
    check.score = game.score;
    check.whole = check.playsAsRecorded && check.endsTimeUp && game.score == record.score;
    return check;
}

ReplayCheck checkReplay(const ReplayRecord& record) {
    Game game;
    LoopState loop;
    return playUnseen(record, game, loop);
}
