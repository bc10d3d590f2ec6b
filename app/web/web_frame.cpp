// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "app/web/web_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include <SDL.h>

#include "app/video.h"
#include "render/image_view.h"
#include "render/rgba_expand.h"
#include "render/window_size.h"

namespace {

std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> webScreen{};

void presentWebScreen() {
    if (widenOntoCanvas()) {
        showCanvas();
    }
}

} // namespace

FramePixels webScreenPixels() {
    return {webScreen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH};
}

// The surface has pixels only while locked; unlocking copies them to the
// canvas, and the flip has nothing left to do.
bool widenOntoCanvas() {
    if (SDL_LockSurface(videoSurface) != 0) {
        return false;
    }
    expandToRgba(screenView, static_cast<std::uint32_t*>(videoSurface->pixels),
                 videoSurface->pitch / static_cast<std::int32_t>(sizeof(std::uint32_t)));
    return true;
}

void showCanvas() {
    SDL_UnlockSurface(videoSurface);
    SDL_Flip(videoSurface);
}

const FrameTarget WEB_FRAME{webScreenPixels, presentWebScreen, showWindowCaption};
