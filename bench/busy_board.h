// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "dice/board.h"
#include "dice/die.h"

// A full board of the real game, the same on every run: a new game's resting
// dice, then rises and sinks started by the game's own functions, 45 dice in
// all, some sunk part-way and some risen part-way, the player on a resting
// die so that the preview shows. Needs the fake clock: it seeds the board.
void buildBusyBoard();

// Everything a frame step changes, so that a benchmark can run many frames
// and then put the board back as it was.
struct BoardSnapshot {
    std::array<Die*, MAX_DICE> grid{};
    std::array<Die, MAX_DICE> dicePool{};
    std::int32_t diceCount = 0;
    Point playerCell;
    std::int32_t score = 0;
    std::int32_t gameStart = 0;
    std::int32_t gameNow = 0;
    std::uint32_t clockMs = 0;

    void save();
    void restore() const;
};
