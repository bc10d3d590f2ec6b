// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/frame_setup.h"

#include "app/desktop_frame.h"
#include "app/frame_step.h"
#include "app/video.h"
#include "bench/busy_board.h"

void stepAndDrawFrame() {
    stepWithSetUp();
    drawFrameInto(windowPixels());
}

void setUpGameFrame(SDL_Surface* surface, GameSnapshot& board) {
    videoSurface = surface;
    stepAndDrawFrame(); // the first frame: sheet, mask and a game
    buildBusyBoard();
    board = GameSnapshot::capture();
    drawFrameInto(windowPixels()); // screenView bound and the busy board drawn
}
