// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "dice/clock.h"
#include "dice/game.h"
#include "replay/loop_state.h"

// The desktop's loop: starts the loop's count and time from the clock, then
// drains SDL's events and runs frames into the window until a quit, which
// takes effect after the frame of the pass that raised it. Writes the "fps="
// line at the end. The probe and the first frame's set-up carry on across
// runs of the loop.
void runMainLoop(Game& game, LoopState& loop, Clock& clock);
