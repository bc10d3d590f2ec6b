// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame.h"

#include <SDL.h>

#include "app/caption.h"
#include "app/owned_text.h"

// Runs one frame between a target's lock and present, testing the locked pixels once, before the
// step, so that drawing and presenting are either both done or both skipped.
void setCaption() {
    OwnedText caption;
    buildCaption(caption);
    SDL_WM_SetCaption(caption.chars(), nullptr);
}

void runFrame(const FrameTarget& target) {
    const FramePixels pixels = target.lock();
    const bool drawable = pixels.pixels != nullptr;
    stepWithSetUp();
    if (drawable) {
        drawFrameInto(pixels);
    }
    setCaption();
    if (drawable) {
        target.present();
    }
}
