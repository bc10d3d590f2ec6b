// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/render_views.h"

#include "render/blit.h"

void resetViews() {
    screenView.release();
    sheetView.release();
    maskView.release();
    tintRed = false;
}

void GameViews::bind() {
    resetViews();
    sheet = PRISTINE_SHEET; // an earlier bind's buildMask has cleared the key

    bindView(screenView, screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH);
    bindView(sheetView, sheet.data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH);
    buildMask();
}
