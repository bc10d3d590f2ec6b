// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/replay_verdict.h"

#include "app/frame_step.h"
#include "app/web/web_frame.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "replay/loop_state.h"

namespace {

// The order matters: a replay that goes wrong stops there, so its score and frame prove nothing.
// With both score and frame different, the answer is OtherScore.
ClaimFault faultOf(const ReplayCheck& check, const ReplayRecord& record, std::uint64_t hash) {
    if (!check.playsAsRecorded) {
        return ClaimFault::NotAsRecorded;
    }
    if (!check.endsTimeUp) {
        return ClaimFault::EndsEarly;
    }
    if (check.score != record.score) {
        return ClaimFault::OtherScore;
    }
    return hash == record.frameHash ? ClaimFault::None : ClaimFault::OtherFrame;
}

} // namespace

ReplayVerdict verifyReplay(const ReplayRecord& record) {
    if (!sheetReady()) {
        setUpSheet();
    }
    Game game;
    LoopState loop;
    ReplayVerdict verdict;
    // playUnseen rather than checkReplay, which keeps its game to itself: the drawing below needs
    // the game as its last pass left it.
    verdict.check = playUnseen(record, game, loop);
    drawFrameInto(webScreenPixels(), game);
    // Hashed from the screen just drawn, before another frame can replace it, and even for a
    // failed replay, since callers report the hash either way.
    verdict.frameHash = frameHashOf(webScreenPixels());
    verdict.fault = faultOf(verdict.check, record, verdict.frameHash);
    return verdict;
}

const char* claimFaultText(ClaimFault fault) {
    switch (fault) {
    case ClaimFault::None:
        break;
    case ClaimFault::NotAsRecorded:
        return "the game does not play as recorded";
    case ClaimFault::EndsEarly:
        return "the record ends before the game's time is up";
    case ClaimFault::OtherScore:
        return "the record claims another score";
    case ClaimFault::OtherFrame:
        return "the record claims another last frame";
    }
    // Reached for None; replayFacts writes the null as JSON null.
    return nullptr;
}

// The limits named here are record.h's.
static_assert(MAX_PASS_ACTIONS == 10000 && MAX_RECORD_ACTIONS == 16384);

// The texts spell the limits out as digits, so the assertion above stops the build if a limit
// changes without them.
const char* recordDamage(RecordFault fault) {
    switch (fault) {
    case RecordFault::None:
        break;
    case RecordFault::Damaged:
        return "not a whole record (its length or checksum fails)";
    case RecordFault::UnknownVersion:
        return "a record of an unknown version";
    case RecordFault::CrowdedPass:
        return "a pass with more than the 10000 actions one frame's events can give";
    case RecordFault::TooManyActions:
        return "more than the 16384 actions a game's record holds";
    }
    return nullptr;
}
