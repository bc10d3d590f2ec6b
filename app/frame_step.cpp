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
// rules take their first step.
void stepWithSetUp() {
    if (!sheetReady()) {
        setUpSheet();
        startFirstGame();
    }
    stepGame();
}

void drawFrameInto(const FramePixels& target) {
    bindView(screenView, target.pixels, target.width, target.height, target.pitch);
    screenView.fill(0);
    drawScene();
}
