// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "dice/clock.h"
#include "dice/game.h"

// The rules' part of one frame: the game clock, the dice's rises and sinks,
// retirement and the two spawn timers. Nothing here draws or talks to SDL.

constexpr std::int32_t IDLE_SPAWN_MS =
    5000; // a die rises when the count has not changed for this long
constexpr std::int32_t SPAWN_PERIOD_MS = 2000; // period of the regular spawn check
constexpr std::int32_t SPAWN_CEILING = 24;     // the regular check spawns only below this many dice

// The very first frame's share of the set-up: the timers start from the
// present (one reading) and the first game begins (newGame's two).
void startFirstGame(Game& game, Clock& clock);

// Brings every live die's rise or sink up to gameNow, in pool order.
void advanceDice(Game& game);

// One frame of the rules: reads the clock once into gameNow (held 1 ms past
// the end once the time is up), advances the dice if the clock moved, retires
// finished dice and runs the spawn timers.
void stepGame(Game& game, Clock& clock);
