// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/matching.h"

#include "dice/wrap_math.h"

std::array<Point, MAX_DICE> groupCells{};
std::int32_t groupCellCount = 0;
std::uint8_t groupFace = 0;

namespace {

bool isCollected(Point cell) {
    for (std::int32_t i = 0; i < groupCellCount; ++i) {
        if (groupCells[static_cast<std::size_t>(i)] == cell) {
            return true;
        }
    }
    return false;
}

// Faces 2 to 6: a group of at least its face value sinks, scoring
// face x size x chain level, one above the highest level already in it.
void applyGroupRule(std::int32_t x, std::int32_t y, std::uint8_t face) {
    groupCellCount = 0;
    groupFace = face;
    floodFillFace(x, y);
    const std::int32_t n = groupCellCount;
    if (n < groupFace) {
        return;
    }
    std::int32_t maxChain = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const Point cell = groupCells[static_cast<std::size_t>(i)];
        Die* d = dieAt(cell.x, cell.y);
        d->startSinking();
        if (d->chain > maxChain) {
            maxChain = d->chain;
        }
    }
    const std::int32_t chain = saturatingAdd(maxChain, 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const Point cell = groupCells[static_cast<std::size_t>(i)];
        dieAt(cell.x, cell.y)->chain = chain;
    }
    const std::int64_t gain = static_cast<std::int64_t>(groupFace) * n * chain;
    score = saturatingAdd(score, gain);
}

// Face 1 beside a sinking die: every resting 1 but the one under the player
// sinks, a point each.
void applyOnesRule(std::int32_t x, std::int32_t y) {
    bool triggered = false;
    const Point neighbours[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const Point cell : neighbours) {
        const Die* e = dieAt(cell.x, cell.y);
        if (e != nullptr && e->state == Sinking) {
            triggered = true;
        }
    }
    if (!triggered) {
        return;
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < diceCount; ++i) {
        Die& d = dicePool[static_cast<std::size_t>(i)];
        if (d.state == Resting && d.faces[0] == 1 && d.cell != playerCell) {
            d.startSinking();
            ++count;
        }
    }
    score = saturatingAdd(score, count);
}

} // namespace

void checkMatchAt(std::int32_t x, std::int32_t y) {
    const Die* d = dieAt(x, y);
    if (d == nullptr) {
        return;
    }
    if (d->faces[0] != 1) {
        applyGroupRule(x, y, d->faces[0]);
    } else {
        applyOnesRule(x, y);
    }
}

// Depth first: -x, +x and -y by calls, +y by looping, so the list starts at
// the landing cell. Each cell is stored at most once, which bounds both the
// list (49 entries) and the recursion.
void floodFillFace(std::int32_t x, std::int32_t y) {
    while (true) {
        const Die* e = dieAt(x, y);
        if (e == nullptr || e->faces[0] != groupFace || isCollected(Point{x, y})) {
            return;
        }
        groupCells[static_cast<std::size_t>(groupCellCount)].set(x, y);
        ++groupCellCount;
        floodFillFace(x - 1, y);
        floodFillFace(x + 1, y);
        floodFillFace(x, y - 1);
        ++y;
    }
}
