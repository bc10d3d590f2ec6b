// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/board_invariants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "dice/board.h"

namespace {

// Values 1 to 6 once each, with 1 opposite 6, 3 opposite 5 and 2 opposite 4
// ([0] top and [1] bottom, [2] +y and [5] -y, [3] +x and [4] -x): rolls only
// turn a die. Given 2 to 5 in the pairs of products 8 and 15, product 6 is 1 and 6.
bool hasRealFaces(const Die& d) {
    // Sorting a copy makes the test independent of which way the die has been rolled. The products
    // alone would let 2 and 3 stand opposite each other for 6, and the values alone would let 1
    // face 2, so both are needed. A mirrored die, with the same opposite pairs, passes too.
    std::array<std::uint8_t, 6> values = d.faces;
    std::sort(values.begin(), values.end());
    std::array<std::int32_t, 3> products = {d.faces[0] * d.faces[1], d.faces[2] * d.faces[5],
                                            d.faces[3] * d.faces[4]};
    std::sort(products.begin(), products.end());
    return values == std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6} &&
           products == std::array<std::int32_t, 3>{6, 8, 15};
}

std::string cellText(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

} // namespace

// Returns the first fault found, or an empty string. The count is checked before anything else
// because it bounds the pool index in the loop below.
std::string boardFault(const Game& game) {
    const std::int32_t diceCount = game.diceCount;
    if (diceCount < 0 || diceCount > MAX_LIVE_DICE) {
        return "diceCount " + std::to_string(diceCount);
    }
    for (std::int32_t i = 0; i < diceCount; ++i) {
        const Die& d = game.dicePool[static_cast<std::size_t>(i)];
        const std::string slot = "slot " + std::to_string(i);
        // The range test comes first so that the grid is read only for a cell on the board. Two
        // live dice claiming one cell are caught here, since its grid entry can point to just one
        // of them.
        if (!isInBoard(d.cell.x, d.cell.y) || dieAt(game, d.cell.x, d.cell.y) != &d) {
            return slot + " at " + cellText(d.cell.x, d.cell.y) + " is not on its cell";
        }
        if (d.state != Resting && d.state != Rising && d.state != Sinking) {
            return slot + " state " + std::to_string(int{d.state});
        }
        if (!hasRealFaces(d)) {
            return slot + " faces are no die's";
        }
    }
    std::int32_t onGrid = 0;
    for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
        for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
            const Die* d = dieAt(game, x, y);
            if (d == nullptr) {
                continue;
            }
            ++onGrid;
            // The other direction, from grid to pool. With 5 live dice, an entry pointing at slot
            // 5 is stale and fails, as does a second cell pointing at a die that lives elsewhere.
            const std::int32_t slot = game.slotOf(d);
            if (slot < 0 || slot >= diceCount || d->cell != Point{x, y}) {
                return "cell " + cellText(x, y) + " points at slot " + std::to_string(slot);
            }
        }
    }
    if (onGrid != diceCount) {
        return std::to_string(onGrid) + " dice on the grid, " + std::to_string(diceCount) + " live";
    }
    // The player only has to be on the board; whether a die lies in that cell doesn't matter here.
    const Point player = game.playerCell;
    if (!isInBoard(player.x, player.y)) {
        return "player at " + cellText(player.x, player.y);
    }
    return "";
}
