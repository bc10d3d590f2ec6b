// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame_step.h"

#include "dice/game_step.h"
#include "render/image_view.h"
#include "render/scene.h"

bool sheetReady() {
    return sheetView.width != 0;
}

void setUpSheet() {
    bindSheet();
    buildMask();
}

// The first frame sets up the sheet and starts the first game before the
// rules take their first step. The sheet is the program's, the first game
// the loop's: a replay's loop has its game from the record.
void stepWithSetUp(Game& game, LoopState& loop, Clock& clock) {
    if (!sheetReady()) {
        setUpSheet();
    }
    if (loop.firstFrameDue) {
        loop.firstFrameDue = false;
        startFirstGame(game, clock);
    }
    stepGame(game, clock);
}

void drawFrameInto(const FramePixels& target, const Game& game) {
    bindView(screenView, target.pixels, target.width, target.height, target.pitch);
    screenView.fill(0);
    drawScene(game);
}
