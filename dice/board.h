// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/clock.h"
#include "dice/die.h"
#include "dice/game.h"
#include "dice/point.h"

// The grid entry of a cell that must lie on the board.
Die*& gridEntry(Game& game, Point cell);
bool isInBoard(std::int32_t x, std::int32_t y);
Die* dieAt(Game& game, std::int32_t x, std::int32_t y);
const Die* dieAt(const Game& game, std::int32_t x, std::int32_t y);
Die* spawnDieAt(Game& game, std::int32_t x, std::int32_t y);
Die* spawnRandomDie(Game& game);
// Seeds rand from the clock, deals the board and then reads the clock again
// for gameStart.
void newGame(Game& game, Clock& clock);
// True once gameNow has reached gameStart + GAME_LENGTH_MS, and from then on
// until the next newGame.
bool isTimeUp(const Game& game);
void retireDice(Game& game);
