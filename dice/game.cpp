// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/game.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace {

// Copies and compares games whose grids point into their own dice pools, by turning each pointer
// into a slot number that means the same in either game. A copy takes the raw values first, then
// re-aims its grid; a comparison goes from single values to grid slots to live dice.
bool sameDie(const Die& a, const Die& b) {
    return a.faces == b.faces && a.cell == b.cell && a.state == b.state &&
           a.progress == b.progress && a.stateStart == b.stateStart && a.chain == b.chain;
}

} // namespace

std::int32_t Game::slotOf(const Die* d) const {
    if (d == nullptr) {
        return -1;
    }
    // std::less orders even unrelated pointers, which a bare < does not promise, so the
    // subtraction below runs only inside the pool.
    const std::less<const Die*> before;
    if (before(d, dicePool.data()) || !before(d, dicePool.data() + MAX_DICE)) {
        return MAX_DICE;
    }
    return static_cast<std::int32_t>(d - dicePool.data());
}

void Game::pointGridLike(const Game& other) {
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const std::int32_t slot = other.slotOf(other.grid[i]);
        // Null and outside pointers stay as the base-class copy left them.
        if (slot >= 0 && slot < MAX_DICE) {
            grid[i] = &dicePool[static_cast<std::size_t>(slot)];
        }
    }
}

bool operator==(const Game& a, const Game& b) {
    if (a.diceCount != b.diceCount || a.playerCell != b.playerCell || a.score != b.score ||
        a.gameStart != b.gameStart || a.gameNow != b.gameNow || a.gameOver != b.gameOver ||
        a.lastTick != b.lastTick || a.idleTimer != b.idleTimer ||
        a.lastDiceCount != b.lastDiceCount || a.spawnTimer != b.spawnTimer) {
        return false;
    }
    for (std::size_t i = 0; i < a.grid.size(); ++i) {
        if (a.slotOf(a.grid[i]) != b.slotOf(b.grid[i])) {
            return false;
        }
    }
    // The live slots a loop may visit, whatever a broken count says.
    const auto live = static_cast<std::size_t>(std::clamp(a.diceCount, 0, MAX_DICE));
    // The counts already match, so one bound serves both pools: a count of 60 compares 49 slots, a
    // negative one none.
    return std::equal(a.dicePool.begin(), a.dicePool.begin() + static_cast<std::ptrdiff_t>(live),
                      b.dicePool.begin(), sameDie);
}

bool operator!=(const Game& a, const Game& b) {
    return !(a == b);
}
