// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/desktop/desktop_frame.h"

#include <cstdint>

#include <SDL.h>

#include "app/video.h"

FramePixels windowPixels() {
    // The pitch from the surface's own, so padded rows are stepped over correctly.
    return {static_cast<std::uint16_t*>(videoSurface->pixels), videoSurface->w, videoSurface->h,
            videoSurface->pitch / static_cast<std::int32_t>(sizeof(std::uint16_t))};
}

namespace {

FramePixels lockWindow() {
    if (SDL_MUSTLOCK(videoSurface) && SDL_LockSurface(videoSurface) != 0) {
        return {};
    }
    return windowPixels();
}

void flipWindow() {
    if (SDL_MUSTLOCK(videoSurface)) {
        SDL_UnlockSurface(videoSurface);
    }
    SDL_Flip(videoSurface);
}

} // namespace

const FrameTarget DESKTOP_FRAME{lockWindow, flipWindow, showWindowCaption};
