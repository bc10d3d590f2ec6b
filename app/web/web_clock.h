// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/clock.h"

// The web edition's clock counts only the time the page is visible
// (app/web/visible_time.h). It starts with the game's loop; before that it reads
// SDL's ticks.
struct WebClock final : Clock {
    // Reads SDL's ticks, which it returns as the clock's first value, and
    // starts watching the page's visibility. Once only.
    std::int32_t start();
    // In place of start, for a game whose seed is handed out: the clock reads
    // seedMs, held, for its next heldReadings readings, and runs on from the
    // last of them, counting the visible time from that moment. That reading
    // is seedMs exactly, whatever fraction of a millisecond the page's time
    // stands at, and every later one is seedMs plus the whole milliseconds
    // since. Returns seedMs, the clock's first value.
    std::int32_t startHeld(std::int32_t seedMs, std::int32_t heldReadings);
    std::int32_t nowMs() override;
};
