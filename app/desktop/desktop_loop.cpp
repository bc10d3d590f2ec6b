// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/desktop/desktop_loop.h"

#include "app/desktop/desktop_frame.h"
#include "app/event_table.h"
#include "app/main_loop.h"

void runMainLoop(Game& game, LoopState& loop, Clock& clock) {
    SdlActions events;
    loop.loopStart = clock.nowMs();
    loop.frameCount = 0;
    // Cleared on entry, or a quit left in the loop state by an earlier run would end this one
    // after a single pass.
    loop.quitRequested = false;
    do {
        runLoopPass(game, loop, DESKTOP_FRAME, events, clock);
    } while (!loop.quitRequested);
    reportLoopRate(loop, clock);
}
