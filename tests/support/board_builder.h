// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dice/die.h"
#include "dice/game.h"

// A die showing `top`, its other faces those of a real die so that rolls stay
// consistent, placed as the next live slot on an empty cell; its animation
// begins at the game's gameNow.
Die& placeDie(Game& game, std::int32_t x, std::int32_t y, std::uint8_t top,
              DieState state = Resting, Fixed16 progress = 0);

// A fresh game (the clock at 0) holding a board from one string per row
// y = 0 .. 6, one character per cell x = 0 .. 6: '.' empty, '1'..'6' a
// resting die with that top, 'a'..'f' a rising one and 'A'..'F' a sinking
// one (progress 0), '*' the player on the floor. To stand the player on a
// die, set playerCell afterwards.
Game buildBoard(const std::vector<std::string>& rows);

// The faces a die has when `top` is up, reached from a fresh die by real rolls.
std::array<std::uint8_t, 6> facesShowing(std::uint8_t top);

// Lets GoogleTest show a cell as "(x, y)" when a comparison fails.
inline void PrintTo(Point p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
