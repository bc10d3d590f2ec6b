// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "dice/board.h"
#include "dice/die.h"
#include "dice/point.h"

// The whole game between two operations, for tests, benchmarks and the fuzz
// target: what the rules keep, the frame step's timers and the fake clock the
// game reads. Needs neither SDL nor GoogleTest.

struct FrameTimers {
    std::int32_t lastTick = 0;
    std::int32_t idleTimer = 0;
    std::int32_t lastDiceCount = 0;
    std::int32_t spawnTimer = 0;
};

struct GameSnapshot {
    // A copy of the pool as it was, retired slots too, so that restore puts
    // back exactly what was there; equality and the dump look only at the
    // live slots 0 .. diceCount-1, since no rule reads the others.
    std::array<Die, MAX_DICE> dice{};
    std::int32_t diceCount = 0;
    // The grid as it was, pointing into the game's own pool: a die's slot
    // there is its index in `dice`.
    std::array<Die*, MAX_DICE> grid{};
    Point playerCell;
    std::int32_t score = 0;
    std::int32_t gameStart = 0;
    std::int32_t gameNow = 0;
    bool gameOver = false;
    FrameTimers timers;
    std::uint32_t clockMs = 0; // the fake clock

    static GameSnapshot capture();
    // The game back as captured. The pool's records stay where they are, so
    // the grid's pointers point at the same slots again.
    void restore() const;

    // The grid entry of a cell on the board, to build an expected state.
    Die*& gridEntry(Point cell);
    // The snapshot's copy of the die the grid held on a cell on the board,
    // or null.
    const Die* dieOn(Point cell) const;
};

bool operator==(const GameSnapshot& a, const GameSnapshot& b);
bool operator!=(const GameSnapshot& a, const GameSnapshot& b);

// One fact a line, in a fixed order: the clocks, the score and the player,
// the frame timers, the grid a row a line as the slot number on each cell,
// then each live die.
std::string describe(const GameSnapshot& s);
// The lines of the two dumps that differ, each as expected then actual; ""
// when the snapshots are equal.
std::string differences(const GameSnapshot& expected, const GameSnapshot& actual);

inline std::ostream& operator<<(std::ostream& os, const GameSnapshot& s) {
    return os << describe(s);
}

// Back to a program that has just started, but with its clock at `clockMs`:
// no die, the player on the floor of (0, 0), score 0, a game begun at clockMs
// whose time is not up, gameNow and the fake clock there, and the frame
// timers at rest.
void resetGame(std::int32_t clockMs = 0);

// The frame timers at rest for the game as it stands: the last tick at
// gameNow, the die count as seen, no time towards either spawn.
void restFrameTimers();
