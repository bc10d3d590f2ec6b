// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame.h"

#include "app/caption.h"
#include "app/frame_step.h"
#include "app/owned_text.h"

void runFrame(Game& game, LoopState& loop, const FrameTarget& target, Clock& clock) {
    const FramePixels pixels = target.lock();
    const bool drawable = pixels.pixels != nullptr;
    // The step comes first, as the drawing and the caption both read the state it leaves.
    stepWithSetUp(game, loop, clock);
    if (drawable) {
        drawFrameInto(pixels, game);
    }
    if (target.showCaption != nullptr) {
        OwnedText caption;
        buildCaption(caption, game);
        target.showCaption(caption.chars());
    }
    // On the desktop present also unlocks the surface, so it must pair with a lock that succeeded.
    if (drawable) {
        target.present();
    }
}
