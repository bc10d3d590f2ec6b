// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/frame_setup.h"

#include "app/frame.h"
#include "dice/game_step.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/clock.h"

void resetFrameTimers() {
    lastTick = gameNow;
    idleTimer = 0;
    lastDiceCount = diceCount;
    spawnTimer = 0;
}

void setUpGameFrame(SDL_Surface* surface, BoardSnapshot& board) {
    videoSurface = surface;
    stepFrame(); // the first frame: sheet, mask and a game
    buildBusyBoard();
    resetFrameTimers();
    board.save();
    drawFrame(); // screenView bound and the busy board drawn
}
