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

// The rules' whole state: the game in progress and the frame step's timers.
// Invariants between any two operations: the live dice fill slots
// 0 .. diceCount-1 of dicePool in spawn order; each stands on the board and
// grid[x * 7 + y] of its cell points at it; every non-null grid entry is such
// a die. A Die pointer is valid only until the next retireDice or newGame,
// which move or forget records.
struct GameValues {
    std::array<Die*, MAX_DICE> grid{}; // cell (x, y) is entry x * 7 + y, into this dicePool
    std::array<Die, MAX_DICE> dicePool{};
    std::int32_t diceCount = 0;
    Point playerCell;           // written by newGame and movePlayer
    std::int32_t score = 0;     // written by newGame and checkMatchAt
    std::int32_t gameStart = 0; // clock ms at which the current game began
    // The game clock in ms: all die animations and the time limit are measured
    // on it. The frame step sets it once a frame and holds it still once the
    // time is up; a new game leaves it alone.
    std::int32_t gameNow = 0;
    // Set by the frame step once the time is up; only newGame clears it, so a
    // finished game stays finished however far the clock runs on.
    bool gameOver = false;

    // Frame timers, written only by the frame step; a new game leaves them alone.
    std::int32_t lastTick = 0;      // gameNow of the last frame that advanced the dice
    std::int32_t idleTimer = 0;     // ms the die count has stayed at lastDiceCount
    std::int32_t lastDiceCount = 0; // the count at which idleTimer last restarted
    std::int32_t spawnTimer = 0;    // ms towards the next regular spawn check
};

// The values above, copied member by member, except that a copy's grid
// points into its own pool, at the same slots.
struct Game : GameValues {
    Game() = default;
    Game(const Game& other) : GameValues(other) { pointGridLike(other); }
    Game& operator=(const Game& other) {
        GameValues::operator=(other);
        pointGridLike(other);
        return *this;
    }
    ~Game() = default;

    // The pool slot a grid entry points at: -1 for an empty cell, MAX_DICE
    // for a pointer outside this game's pool (which no rule makes).
    std::int32_t slotOf(const Die* d) const;

  private:
    void pointGridLike(const Game& other);
};

// Equal when the rules can tell no difference: the same values, the same live
// dice, and grids that point at the same slots. Stale slots past diceCount
// are left out, since no rule reads them.
bool operator==(const Game& a, const Game& b);
bool operator!=(const Game& a, const Game& b);
