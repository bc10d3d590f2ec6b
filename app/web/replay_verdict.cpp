// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/replay_verdict.h"

#include "app/frame_step.h"
#include "app/web/web_frame.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "replay/loop_state.h"

namespace {

const char* faultOf(const ReplayCheck& check, const ReplayRecord& record, std::uint64_t hash) {
    if (!check.playsAsRecorded) {
        return "the game does not play as recorded";
    }
    if (!check.endsTimeUp) {
        return "the record ends before the game's time is up";
    }
    if (check.score != record.score) {
        return "the record claims another score";
    }
    if (hash != record.frameHash) {
        return "the record claims another last frame";
    }
    return nullptr;
}

} // namespace

ReplayVerdict verifyReplay(const ReplayRecord& record) {
    if (!sheetReady()) {
        setUpSheet();
    }
    Game game;
    LoopState loop;
    ReplayVerdict verdict;
    verdict.check = playUnseen(record, game, loop);
    drawFrameInto(webScreenPixels(), game);
    verdict.frameHash = frameHashOf(webScreenPixels());
    verdict.fault = faultOf(verdict.check, record, verdict.frameHash);
    return verdict;
}
