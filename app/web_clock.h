// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The web edition's clockNowMs counts only the time the page is visible
// (app/visible_time.h). It starts with the game's loop: this reads SDL's
// ticks, which it returns, and starts watching the page's visibility. Before
// it, clockNowMs reads SDL's ticks.
std::int32_t startWebClock();
