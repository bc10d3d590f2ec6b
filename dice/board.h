// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "dice/die.h"
#include "dice/point.h"

constexpr std::int32_t BOARD_SIZE = 7;
constexpr std::int32_t MAX_DICE = 49;      // pool slots, one per cell
constexpr std::int32_t MAX_LIVE_DICE = 45; // spawning stops here, so the pool never fills
constexpr std::int32_t START_DICE = 24;    // dice of a new game
constexpr std::int32_t GAME_LENGTH_MS = 180000;

// The game in progress. Invariants between any two operations: the live dice
// fill slots 0 .. diceCount-1 of dicePool in spawn order; each stands on the
// board and grid[x * 7 + y] of its cell points at it; every non-null grid
// entry is such a die. A Die pointer is valid only until the next retireDice
// or newGame, which move or forget records.
extern std::array<Die*, MAX_DICE> grid; // cell (x, y) is entry x * 7 + y
extern std::array<Die, MAX_DICE> dicePool;
extern std::int32_t diceCount;
extern Point playerCell;       // written by newGame and movePlayer
extern std::int32_t score;     // written by newGame and checkMatchAt
extern std::int32_t gameStart; // system-clock ms at which the current game began
// Set by the frame step once the time is up; only newGame clears it, so a
// finished game stays finished however far the clock runs on.
extern bool gameOver;

// The grid entry of a cell that must lie on the board.
Die*& gridEntry(Point cell);
bool isInBoard(std::int32_t x, std::int32_t y);
Die* dieAt(std::int32_t x, std::int32_t y);
Die* spawnDieAt(std::int32_t x, std::int32_t y);
Die* spawnRandomDie();
void newGame();
// True once gameNow has reached gameStart + GAME_LENGTH_MS, and from then on
// until the next newGame.
bool isTimeUp();
void retireDice();
