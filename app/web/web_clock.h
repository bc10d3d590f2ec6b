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
    std::int32_t nowMs() override;
};
