// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web_clock.h"

#include <emscripten.h>

#include <SDL.h>

#include "app/game_replay.h"
#include "app/visible_time.h"
#include "dice/clock.h"

// Calls into the page (web/page_calls.js).
extern "C" {
double pageClockOrigin();
int pageWatchVisibility(void (*changed)(int hidden));
}

namespace {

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

std::int32_t startWebClock() {
    const bool hidden = pageWatchVisibility(visibilityChanged) != 0;
    // Read together, so that the clock's first value is SDL's at that moment.
    const auto ticks = static_cast<std::int32_t>(SDL_GetTicks());
    visibleTime.start(ticks, pageClockOrigin(), emscripten_get_now(), hidden);
    started = true;
    return ticks;
}

std::int32_t visibleClockMs() {
    if (!started) {
        return static_cast<std::int32_t>(SDL_GetTicks());
    }
    return visibleTime.ticksAt(emscripten_get_now());
}

// Recorded as the game reads it, or a replay's reading instead.
std::int32_t clockNowMs() {
    return throughReplay(visibleClockMs());
}
