// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/game_replay.h"

#include "app/game_recorder.h"
#include "app/output.h"
#include "dice/board.h"
#include "dice/clock.h"
#include "dice/game_step.h"
#include "dice/wrap_math.h"

// Feeds the game's loop and clock either from live input, which the recorder notes, or from a
// record. A replay starts with begin; each pass then drains until nextActionOfPass returns false,
// runs its step and calls frameEnded. Before each step the player offers the clock readings that
// step may take, throughReplay hands them out, and checkTaken settles the tally before the next
// offer. checkReplay plays a record on the same globals as the live game, so it copies them first
// and puts them back afterwards.
ReplayPlayer replayPlayer;

namespace {

// An ActionSource is a plain function pointer and can carry no state, so the pass's source is
// parked here for recordedAction to find.
ActionSource liveActions = pollSdlAction; // what recordedLoopPass's pass drains

bool recordedAction(LoopAction& action) {
    if (!liveActions(action)) {
        gameRecorder.drainEnded();
        return false;
    }
    // The recorder must hear of the action before the loop performs it, because a clock reading
    // the action causes is filed under the entry opened here.
    gameRecorder.polled(action);
    return true;
}

bool replayedAction(LoopAction& action) {
    return replayPlayer.nextActionOfPass(action);
}

// Everything a game played through changes, besides scratch that every use
// rewrites first (the matching's group, rand's state, which each new game
// seeds) and the sheet, which the check does not touch.
struct SavedGame {
    // Each member shares its name with the global it copies, so the initialisers need :: to reach
    // the global; constructing a SavedGame is what takes the snapshot.
    std::array<Die*, MAX_DICE> grid = ::grid;
    std::array<Die, MAX_DICE> dicePool = ::dicePool;
    std::int32_t diceCount = ::diceCount;
    Point playerCell = ::playerCell;
    std::int32_t score = ::score;
    std::int32_t gameStart = ::gameStart;
    bool gameOver = ::gameOver;
    std::int32_t gameNow = ::gameNow;
    std::int32_t lastTick = ::lastTick;
    std::int32_t idleTimer = ::idleTimer;
    std::int32_t lastDiceCount = ::lastDiceCount;
    std::int32_t spawnTimer = ::spawnTimer;
    std::int32_t fpsProbeStart = ::fpsProbeStart;
    std::int32_t fpsProbeFrames = ::fpsProbeFrames;

    void restore() const {
        ::grid = grid;
        ::dicePool = dicePool;
        ::diceCount = diceCount;
        ::playerCell = playerCell;
        ::score = score;
        ::gameStart = gameStart;
        ::gameOver = gameOver;
        ::gameNow = gameNow;
        ::lastTick = lastTick;
        ::idleTimer = idleTimer;
        ::lastDiceCount = lastDiceCount;
        ::spawnTimer = spawnTimer;
        ::fpsProbeStart = fpsProbeStart;
        ::fpsProbeFrames = fpsProbeFrames;
    }
};

} // namespace

void ReplayPlayer::begin(const ReplayRecord& played, LoopState& loop) {
    // Only the address is kept, so the record must outlive the replay.
    record = &played;
    const InheritedState& s = played.inherited;
    lastTick = s.lastTick;
    idleTimer = s.idleTimer;
    lastDiceCount = s.lastDiceCount;
    spawnTimer = s.spawnTimer;
    gameNow = s.gameNow;
    fpsProbeStart = s.fpsProbeStart;
    fpsProbeFrames = s.fpsProbeFrames;
    loop.frameCount = s.frameCount;
    loop.quitRequested = false;
    pass = 0;
    nextAction = 0;
    gameBegun = false;
    offeredCount = 0;
    taken = 0;
    // clockRead falls back on this value if a reading is asked for before any has been taken.
    lastMs = s.gameNow;
    faulty = false;
}

bool ReplayPlayer::finished() const {
    // frameMs holds one reading for each pass, so its size is the number of passes; a record
    // without any is finished at once.
    return static_cast<std::size_t>(pass) >= record->frameMs.size();
}

void ReplayPlayer::offer(std::int32_t count, std::int32_t first, std::int32_t second) {
    offered = {first, second};
    offeredCount = count;
    taken = 0;
}

// clockRead catches a step that takes too many readings; this catches one that takes too few.
// Clearing both counts lets it run again with nothing offered, as it does at the first drain call
// after frameEnded.
void ReplayPlayer::checkTaken() {
    if (taken != offeredCount) {
        faulty = true;
    }
    offeredCount = 0;
    taken = 0;
}

bool ReplayPlayer::nextActionOfPass(LoopAction& action) {
    checkTaken();
    if (finished()) {
        return false;
    }
    if (!gameBegun) {
        gameBegun = true;
        action = LoopAction::NewGame;
        // newGame reads the clock twice, for its seed and then for its start, so the order here
        // matters.
        offer(2, record->seedMs, record->startMs);
        return true;
    }
    // One cursor is enough because actions are stored in pass order. With entries for passes 4, 4
    // and 7, pass 4 hands out two, passes 5 and 6 none, and pass 7 the third. An entry for a pass
    // already gone would never match and would hold back those behind it.
    if (nextAction < record->actions.size() && record->actions[nextAction].pass == pass) {
        const RecordedAction& a = record->actions[nextAction++];
        action = a.action;
        offer(a.readsClock ? 1 : 0, a.clockMs, 0);
        return true;
    }
    // Ending the drain also offers the single reading that the pass's frame takes.
    offer(1, record->frameMs[static_cast<std::size_t>(pass)], 0);
    return false;
}

std::int32_t ReplayPlayer::clockRead() {
    if (taken < offeredCount) {
        lastMs = offered[static_cast<std::size_t>(taken++)];
    } else {
        faulty = true; // the game reads the clock where its record has no reading
    }
    return lastMs;
}

void ReplayPlayer::frameEnded() {
    checkTaken();
    ++pass;
}

std::int32_t throughReplay(std::int32_t liveMs) {
    // Returning here keeps a replay's readings from the recorder, which would drop the game it is
    // recording on a reading it does not expect.
    if (replayPlayer.playing()) {
        return replayPlayer.clockRead();
    }
    gameRecorder.clockRead(liveMs);
    return liveMs;
}

void recordedLoopPass(LoopState& loop, const FrameTarget& target, ActionSource nextAction) {
    liveActions = nextAction;
    // sheetReady is asked before the pass runs, since the first pass sets up the sheet and would
    // turn the answer round.
    gameRecorder.beginPass(loop, !sheetReady());
    runLoopPass(loop, target, recordedAction);
}

void startReplay(const ReplayRecord& record, LoopState& loop) {
    // With the sheet ready, stepWithSetUp will not call startFirstGame in the middle of the
    // replay.
    if (!sheetReady()) {
        setUpSheet();
    }
    replayPlayer.begin(record, loop);
}

void replayedLoopPass(LoopState& loop, const FrameTarget& target) {
    runLoopPass(loop, target, replayedAction);
    replayPlayer.frameEnded();
}

// The loop's pass as runLoopPass runs it, with the rules' step alone for the
// frame. A recorder ends its record on the frame that ends the game, so the
// game must not end before the last pass.
ReplayCheck playUnseen(const ReplayRecord& record) {
    LoopState loop;
    replayPlayer.begin(record, loop);
    linesMuted = true;
    bool endedEarly = false;
    while (!replayPlayer.finished() && !replayPlayer.faulty && !endedEarly) {
        LoopAction action = LoopAction::None;
        while (replayPlayer.nextActionOfPass(action)) {
            perform(action, loop);
        }
        stepGame();
        loop.frameCount = wrapAdd(loop.frameCount, 1);
        replayPlayer.frameEnded();
        // frameEnded has already moved pass on. In a record of 3 passes, a game over in pass 1
        // leaves pass at 2, which is early; in pass 2 it leaves 3, which is finished.
        endedEarly = gameOver && !replayPlayer.finished();
    }
    linesMuted = false;
    ReplayCheck check;
    check.playsAsRecorded = !replayPlayer.faulty;
    check.endsTimeUp = gameOver && replayPlayer.finished();
    check.score = score;
    check.whole = check.playsAsRecorded && check.endsTimeUp && score == record.score;
    // finished() reads through the record pointer, so end() has to wait until the results above
    // are worked out.
    replayPlayer.end();
    return check;
}

ReplayCheck checkReplay(const ReplayRecord& record) {
    // The copy comes first because begin, inside playUnseen, already overwrites some of these
    // globals.
    const SavedGame saved;
    const ReplayCheck check = playUnseen(record);
    saved.restore();
    return check;
}
