// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "dice/game.h"

// The Game value read out for tests, benchmarks and the fuzz target, and
// fresh games to start them from. Needs neither SDL nor GoogleTest.

// One fact a line, in a fixed order: the clocks, the score and the player,
// the frame timers, the grid a row a line as the slot number on each cell,
// then each live die.
std::string describe(const Game& game);
// The lines of the two dumps that differ, each as expected then actual; ""
// when the games are equal.
std::string differences(const Game& expected, const Game& actual);

// GoogleTest prints a Game through this when a comparison fails.
inline void PrintTo(const Game& game, std::ostream* os) {
    *os << describe(game);
}

// The pool slot each grid entry points at (Game::slotOf): grids of two games,
// or of one game at two moments, compared by what they hold.
std::array<std::int32_t, MAX_DICE> gridSlots(const Game& game);

// A program that has just started, but with its clock at `clockMs`: no die,
// the player on the floor of (0, 0), score 0, a game begun at clockMs whose
// time is not up, gameNow there, and the frame timers at rest.
Game freshGameAt(std::int32_t clockMs);

// The frame timers at rest for the game as it stands: the last tick at
// gameNow, the die count as seen, no time towards either spawn.
void restFrameTimers(Game& game);
