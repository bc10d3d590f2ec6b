// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/board.h"

#include <cstddef>
#include <cstdlib>

#include "dice/wrap_math.h"

namespace {

std::size_t cellIndex(Point cell) {
    const std::int32_t index = cell.x * BOARD_SIZE + cell.y; // 0 .. 48 for a cell on the board
    return static_cast<std::size_t>(index);
}

} // namespace

// cppcheck-suppress constParameter ; the entry it gives is written through
Die*& gridEntry(Game& game, Point cell) {
    return game.grid[cellIndex(cell)];
}

bool isInBoard(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE;
}

Die* dieAt(Game& game, std::int32_t x, std::int32_t y) {
    if (!isInBoard(x, y)) {
        return nullptr;
    }
    return gridEntry(game, Point{x, y});
}

const Die* dieAt(const Game& game, std::int32_t x, std::int32_t y) {
    if (!isInBoard(x, y)) {
        return nullptr;
    }
    const Die* d = game.grid[cellIndex(Point{x, y})];
    return d;
}

// The caller guarantees an empty cell on the board and a free slot.
Die* spawnDieAt(Game& game, std::int32_t x, std::int32_t y) {
    Die& d = game.dicePool[static_cast<std::size_t>(game.diceCount)];
    d.initFaces();
    d.randomizeOrientation(20);
    d.cell.set(x, y);
    gridEntry(game, d.cell) = &d;
    d.startRising(game.gameNow);
    ++game.diceCount;
    return &d;
}

Die* spawnRandomDie(Game& game) {
    if (game.diceCount >= MAX_LIVE_DICE) {
        return nullptr;
    }
    // Two rand() calls per cell tried, x first. The player's cell is not
    // avoided: a die may rise under the figure and carry it up.
    std::int32_t x = 0;
    std::int32_t y = 0;
    do {
        x = std::rand() % BOARD_SIZE;
        y = std::rand() % BOARD_SIZE;
    } while (dieAt(game, x, y) != nullptr);
    return spawnDieAt(game, x, y);
}

void newGame(Game& game, Clock& clock) {
    std::srand(static_cast<unsigned>(clock.nowMs()));
    game.grid.fill(nullptr);
    game.diceCount = 0;
    do {
        Die* d = spawnRandomDie(game);
        d->state = Resting; // a new game's dice stand at full height at once
        game.playerCell = d->cell;
    } while (game.diceCount < START_DICE);
    game.score = 0;
    game.gameOver = false;
    game.gameStart = clock.nowMs(); // read again: the clock starts once the board is filled
}

bool isTimeUp(const Game& game) {
    return game.gameOver || wrapSub(game.gameNow, game.gameStart) >= GAME_LENGTH_MS;
}

// One pass that drops sunk dice, ends finished rises and closes the gaps,
// keeping the survivors in order and re-pointing the grid as it goes.
void retireDice(Game& game) {
    std::int32_t w = 0;
    for (std::int32_t i = 0; i < game.diceCount; ++i) {
        Die& d = game.dicePool[static_cast<std::size_t>(i)];
        if (d.progress >= FIXED_ONE) {
            if (d.state == Sinking) {
                gridEntry(game, d.cell) = nullptr;
                continue;
            }
            d.state = Resting;
        }
        if (i != w) {
            Die& slot = game.dicePool[static_cast<std::size_t>(w)];
            gridEntry(game, d.cell) = &slot;
            slot = d;
        }
        ++w;
    }
    game.diceCount = w;
}
