// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/matching.h"

#include "dice/board.h"
#include "dice/wrap_math.h"

namespace {

bool isCollected(const FaceGroup& group, Point cell) {
    for (std::int32_t i = 0; i < group.count; ++i) {
        if (group.cells[static_cast<std::size_t>(i)] == cell) {
            return true;
        }
    }
    return false;
}

// Faces 2 to 6: a group of at least its face value sinks, scoring
// face x size x chain level, one above the highest level already in it.
void applyGroupRule(Game& game, std::int32_t x, std::int32_t y, std::uint8_t face) {
    FaceGroup group;
    group.face = face;
    floodFillFace(game, group, x, y);
    const std::int32_t n = group.count;
    if (n < group.face) {
        return;
    }
    std::int32_t maxChain = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const Point cell = group.cells[static_cast<std::size_t>(i)];
        Die* d = dieAt(game, cell.x, cell.y);
        d->startSinking(game.gameNow);
        if (d->chain > maxChain) {
            maxChain = d->chain;
        }
    }
    const std::int32_t chain = saturatingAdd(maxChain, 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const Point cell = group.cells[static_cast<std::size_t>(i)];
        dieAt(game, cell.x, cell.y)->chain = chain;
    }
    const std::int64_t gain = static_cast<std::int64_t>(group.face) * n * chain;
    game.score = saturatingAdd(game.score, gain);
}

// Face 1 beside a sinking die: every resting 1 but the one under the player
// sinks, a point each.
void applyOnesRule(Game& game, std::int32_t x, std::int32_t y) {
    bool triggered = false;
    const Point neighbours[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const Point cell : neighbours) {
        const Die* e = dieAt(game, cell.x, cell.y);
        if (e != nullptr && e->state == Sinking) {
            triggered = true;
        }
    }
    if (!triggered) {
        return;
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < game.diceCount; ++i) {
        Die& d = game.dicePool[static_cast<std::size_t>(i)];
        if (d.state == Resting && d.faces[0] == 1 && d.cell != game.playerCell) {
            d.startSinking(game.gameNow);
            ++count;
        }
    }
    game.score = saturatingAdd(game.score, count);
}

} // namespace

void checkMatchAt(Game& game, std::int32_t x, std::int32_t y) {
    const Die* d = dieAt(game, x, y);
    if (d == nullptr) {
        return;
    }
    if (d->faces[0] != 1) {
        applyGroupRule(game, x, y, d->faces[0]);
    } else {
        applyOnesRule(game, x, y);
    }
}

// Depth first: -x, +x and -y by calls, +y by looping, so the list starts at
// the landing cell. Each cell is stored at most once, which bounds both the
// list (49 entries) and the recursion.
void floodFillFace(const Game& game, FaceGroup& group, std::int32_t x, std::int32_t y) {
    while (true) {
        const Die* e = dieAt(game, x, y);
        if (e == nullptr || e->faces[0] != group.face || isCollected(group, Point{x, y})) {
            return;
        }
        group.cells[static_cast<std::size_t>(group.count)].set(x, y);
        ++group.count;
        floodFillFace(game, group, x - 1, y);
        floodFillFace(game, group, x + 1, y);
        floodFillFace(game, group, x, y - 1);
        ++y;
    }
}
