// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "app/frame.h"
#include "dice/game.h"
#include "replay/loop_state.h"
#include "replay/player.h"
#include "replay/record.h"

// A replay, shown or checked, is the loop's own pass fed by a player: the
// game's loop, rules and drawing run as they ran when it was recorded.

// One pass of a replay shown: the loop's pass with the player's actions and
// clock, and the player told that the pass has ended.
void replayedLoopPass(Game& game, LoopState& loop, const FrameTarget& target, ReplayPlayer& player);

struct ReplayCheck {
    bool playsAsRecorded = false; // every pass took exactly the readings its record holds
    bool endsTimeUp = false;      // the game's time ran out on the last pass, not before
    std::int32_t score = 0;
    bool whole = false; // both, and the score the record claims
};

// Plays a record through unseen into `game` and `loop` (set to where the
// record starts), to its end or to where it goes wrong: no drawing, no
// caption, no output lines. The game is left as its last pass left it, for
// its last frame to be drawn.
ReplayCheck playUnseen(const ReplayRecord& record, Game& game, LoopState& loop);
// playUnseen on a game and loop of its own: whatever the program plays is
// left as it was.
ReplayCheck checkReplay(const ReplayRecord& record);
