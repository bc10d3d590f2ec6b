// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/moves.h"

#include "dice/board.h"
#include "dice/matching.h"

namespace {

// A die changes cell, and the figure moves along by the same step: riding a
// rolled die, or walking into the cell a pushed die left.
void moveDie(Game& game, Die& d, Point step) {
    gridEntry(game, d.cell) = nullptr;
    d.cell += step;
    gridEntry(game, d.cell) = &d;
    game.playerCell += step;
}

void moveFromDie(Game& game, Die& p, Direction dir, Point step, Point target) {
    Die* q = dieAt(game, target.x, target.y);
    if (q == nullptr) {
        if (p.state == Resting) {
            p.rollDie(dir);
            moveDie(game, p, step);
            checkMatchAt(game, target.x, target.y);
        } else if (p.dieHeight() < STEP_LIMIT) {
            game.playerCell = target; // step down to the floor
        }
        return;
    }
    if (p.state == Resting && q->isDieLow()) {
        // Swap: p rolls onto the low die's cell and the low die takes p's old one.
        p.rollDie(dir);
        gridEntry(game, p.cell) = q;
        gridEntry(game, target) = &p;
        q->cell = p.cell;
        p.cell += step;
        game.playerCell += step;
        q->crushDie(game.gameNow);
        checkMatchAt(game, target.x, target.y);
        return;
    }
    const Fixed16 hp = p.dieHeight();
    const Fixed16 hq = q->dieHeight();
    if (hp + STEP_LIMIT <= hq || hp - STEP_LIMIT >= hq) {
        return; // too high or too deep
    }
    game.playerCell = target;
}

void moveFromFloor(Game& game, Point step, Point target) {
    Die* q = dieAt(game, target.x, target.y);
    if (q == nullptr || q->dieHeight() < STEP_LIMIT) {
        game.playerCell = target; // walk, or climb a low enough die
        return;
    }
    if (q->state != Resting) {
        return;
    }
    const Point behind = target + step;
    if (!isInBoard(behind.x, behind.y) || dieAt(game, behind.x, behind.y) != nullptr) {
        return;
    }
    moveDie(game, *q, step); // a push slides the die without rolling it
    checkMatchAt(game, behind.x, behind.y);
}

} // namespace

Point directionStep(Direction dir) {
    switch (dir) {
    case DirDown:
        return Point{0, 1};
    case DirRight:
        return Point{1, 0};
    case DirLeft:
        return Point{-1, 0};
    case DirUp:
        return Point{0, -1};
    }
    return Point{0, 0};
}

void movePlayer(Game& game, Direction dir) {
    if (isTimeUp(game)) {
        return;
    }
    Die* p = dieAt(game, game.playerCell.x, game.playerCell.y);
    const Point step = directionStep(dir);
    const Point target = game.playerCell + step;
    if (!isInBoard(target.x, target.y)) {
        return;
    }
    if (p != nullptr) {
        moveFromDie(game, *p, dir, step, target);
    } else {
        moveFromFloor(game, step, target);
    }
}
