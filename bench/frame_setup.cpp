// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/frame_setup.h"

#include "app/desktop_frame.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/clock.h"
#include "dice/game_step.h"

void resetFrameTimers() {
    lastTick = gameNow;
    idleTimer = 0;
    lastDiceCount = diceCount;
    spawnTimer = 0;
}

void stepAndDrawFrame() {
    stepWithSetUp();
    drawFrameInto(windowPixels());
}

void setUpGameFrame(SDL_Surface* surface, BoardSnapshot& board) {
    videoSurface = surface;
    stepAndDrawFrame(); // the first frame: sheet, mask and a game
    buildBusyBoard();
    resetFrameTimers();
    board.save();
    drawFrameInto(windowPixels()); // screenView bound and the busy board drawn
}
