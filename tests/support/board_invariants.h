// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "dice/game.h"

// The board's invariants between any two operations: at most 45 dice, each
// live die on the board and on its own grid cell with a valid state and the
// faces of a real die, every grid entry a live die on that cell (so the live
// dice fill the first diceCount slots), and the player on the board. Returns
// the first one broken, said in words, or "" when all hold.
std::string boardFault(const Game& game);
