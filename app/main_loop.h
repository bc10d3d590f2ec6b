// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "app/frame.h"
#include "dice/clock.h"
#include "dice/game.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"

// What an action does: a new game or a move in the game, the F probe or a
// quit in the loop. The probe reads the clock as it starts and as it reports.
void perform(LoopAction action, Game& game, LoopState& loop, Clock& clock);

// One pass of the loop: drains every action, then runs and counts one frame.
// Both front ends run their loops from it, each with its own frame target,
// and a replay (shown or checked) runs the same pass with its player's
// actions and clock.
void runLoopPass(Game& game, LoopState& loop, const FrameTarget& target, ActionSource& actions,
                 Clock& clock);
// Writes the "fps=" line: the frames counted since loopStart.
void reportLoopRate(const LoopState& loop, Clock& clock);
