// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The web edition's clock counts only the time the page is visible
// (app/visible_time.h). It starts with the game's loop: this reads SDL's
// ticks, which it returns, and starts watching the page's visibility. Before
// it, the clock reads SDL's ticks.
std::int32_t startWebClock();
// That clock, whether or not a replay plays: the game's clockNowMs answers
// through the replay (app/game_replay.h), and a replay keeps its pace by this.
std::int32_t visibleClockMs();
