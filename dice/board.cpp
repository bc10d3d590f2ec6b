// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/board.h"

#include <cstdlib>

#include "dice/clock.h"
#include "dice/wrap_math.h"

std::array<Die*, MAX_DICE> grid{};
std::array<Die, MAX_DICE> dicePool{};
std::int32_t diceCount = 0;
Point playerCell;
std::int32_t score = 0;
std::int32_t gameStart = 0;
bool gameOver = false;

Die*& gridEntry(Point cell) {
    const std::int32_t index = cell.x * BOARD_SIZE + cell.y; // 0 .. 48 for a cell on the board
    return grid[static_cast<std::size_t>(index)];
}

bool isInBoard(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE;
}

Die* dieAt(std::int32_t x, std::int32_t y) {
    if (!isInBoard(x, y)) {
        return nullptr;
    }
    return gridEntry(Point{x, y});
}

// The caller guarantees an empty cell on the board and a free slot.
Die* spawnDieAt(std::int32_t x, std::int32_t y) {
    Die& d = dicePool[static_cast<std::size_t>(diceCount)];
    d.initFaces();
    d.randomizeOrientation(20);
    d.cell.set(x, y);
    gridEntry(d.cell) = &d;
    d.startRising();
    ++diceCount;
    return &d;
}

Die* spawnRandomDie() {
    if (diceCount >= MAX_LIVE_DICE) {
        return nullptr;
    }
    // Two rand() calls per cell tried, x first. The player's cell is not
    // avoided: a die may rise under the figure and carry it up.
    std::int32_t x = 0;
    std::int32_t y = 0;
    do {
        x = std::rand() % BOARD_SIZE;
        y = std::rand() % BOARD_SIZE;
    } while (dieAt(x, y) != nullptr);
    return spawnDieAt(x, y);
}

void newGame() {
    std::srand(static_cast<unsigned>(clockNowMs()));
    grid.fill(nullptr);
    diceCount = 0;
    do {
        Die* d = spawnRandomDie();
        d->state = Resting; // a new game's dice stand at full height at once
        playerCell = d->cell;
    } while (diceCount < START_DICE);
    score = 0;
    gameOver = false;
    gameStart = clockNowMs(); // read again: the clock starts once the board is filled
}

bool isTimeUp() {
    return gameOver || wrapSub(gameNow, gameStart) >= GAME_LENGTH_MS;
}

// One pass that drops sunk dice, ends finished rises and closes the gaps,
// keeping the survivors in order and re-pointing the grid as it goes.
void retireDice() {
    std::int32_t w = 0;
    for (std::int32_t i = 0; i < diceCount; ++i) {
        Die& d = dicePool[static_cast<std::size_t>(i)];
        if (d.progress >= FIXED_ONE) {
            if (d.state == Sinking) {
                gridEntry(d.cell) = nullptr;
                continue;
            }
            d.state = Resting;
        }
        if (i != w) {
            Die& slot = dicePool[static_cast<std::size_t>(w)];
            gridEntry(d.cell) = &slot;
            slot = d;
        }
        ++w;
    }
    diceCount = w;
}
