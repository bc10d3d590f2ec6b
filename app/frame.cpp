// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/frame.h"

#include "app/video.h"
#include "dice/board.h"
#include "dice/clock.h"
#include "dice/game_step.h"
#include "dice/wrap_math.h"
#include "render/image_view.h"
#include "render/scene.h"

namespace {

// Each number's text lives only until it has been appended.
void appendNumber(OwnedText& caption, std::int32_t value) {
    OwnedText number;
    number.fromInt(value);
    caption.append(number.chars());
}

} // namespace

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

// The first frame sets up the sheet and starts the first game before the
// rules take their first step.
void stepWithSetUp() {
    if (sheetView.width == 0) {
        bindSheet();
        buildMask();
        startFirstGame();
    }
    stepGame();
}

void drawFrameInto(std::uint16_t* pixels, std::int32_t width, std::int32_t height,
                   std::int32_t pitch) {
    bindView(screenView, pixels, width, height, pitch);
    screenView.fill(0);
    drawScene();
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

void buildCaption(OwnedText& caption) {
    const std::int32_t remainingMs = wrapSub(wrapAdd(gameStart, GAME_LENGTH_MS), gameNow);
    const std::int32_t secondsLeft = remainingMs / 1000;
    const std::int32_t minutes = secondsLeft / 60;
    if (secondsLeft == 0) {
        caption = "Game Over - N for New Game";
        return;
    }
    caption = "Pipstorm - Score: ";
    appendNumber(caption, score);
    caption.append(" - Time: ");
    appendNumber(caption, minutes);
    caption.append(":");
    appendNumber(caption, secondsLeft % 60);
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
