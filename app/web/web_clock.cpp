// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/web_clock.h"

#include <emscripten.h>

#include <SDL.h>

#include "app/web/visible_time.h"

// Calls into the page (web/page_calls.js).
extern "C" {
double pageClockOrigin();
int pageWatchVisibility(void (*changed)(int hidden));
}

namespace {

// The page calls back into the one clock there is: its state is this file's.
VisibleTime visibleTime;
bool started = false;

void visibilityChanged(int hidden) {
    const double nowMs = emscripten_get_now();
    if (hidden != 0) {
        visibleTime.hide(nowMs);
    } else {
        visibleTime.show(nowMs);
    }
}

} // namespace

std::int32_t WebClock::start() {
    const bool hidden = pageWatchVisibility(visibilityChanged) != 0;
    // Read together, so that the clock's first value is SDL's at that moment.
    const auto ticks = static_cast<std::int32_t>(SDL_GetTicks());
    visibleTime.start(ticks, pageClockOrigin(), emscripten_get_now(), hidden);
    started = true;
    return ticks;
}

std::int32_t WebClock::startHeld(std::int32_t seedMs, std::int32_t readings) {
    const bool hidden = pageWatchVisibility(visibilityChanged) != 0;
    // Started now only so that hiding and showing are followed while it is held.
    visibleTime.start(seedMs, pageClockOrigin(), emscripten_get_now(), hidden);
    visibleTime.heldReadings = readings;
    started = true;
    return seedMs;
}

std::int32_t WebClock::nowMs() {
    if (!started) {
        return static_cast<std::int32_t>(SDL_GetTicks());
    }
    return visibleTime.read(emscripten_get_now());
}
