// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/desktop/sdl_clock.h"

#include <SDL.h>

// Past 2^31 ms the ticks read as negative; all users take differences with
// wrap-around, so that is harmless.
std::int32_t SdlClock::nowMs() {
    return static_cast<std::int32_t>(SDL_GetTicks());
}
