// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame.h"

#include "app/caption.h"
#include "app/frame_step.h"
#include "app/owned_text.h"
#include "app/video.h"

bool lockIfNeeded(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) {
        return SDL_LockSurface(surface) == 0;
    }
    return true;
}

void unlockIfNeeded(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

void drawFrame() {
    // The pitch from the surface's own, so padded rows are stepped over correctly.
    drawFrameInto(static_cast<std::uint16_t*>(videoSurface->pixels), videoSurface->w,
                  videoSurface->h,
                  videoSurface->pitch / static_cast<std::int32_t>(sizeof(std::uint16_t)));
}

void stepFrame() {
    stepWithSetUp();
    drawFrame();
}

void setCaption() {
    OwnedText caption;
    buildCaption(caption);
    SDL_WM_SetCaption(caption.chars(), nullptr);
}

void runFrame() {
    // A surface that cannot be locked gets no pixel and no flip this frame;
    // the game and its caption still move on.
    const bool drawable = lockIfNeeded(videoSurface);
    if (drawable) {
        stepFrame();
    } else {
        stepWithSetUp();
    }
    setCaption();
    if (drawable) {
        unlockIfNeeded(videoSurface);
        SDL_Flip(videoSurface);
    }
}
