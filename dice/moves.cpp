// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/moves.h"

#include "dice/board.h"
#include "dice/matching.h"

namespace {

// A die changes cell, and the figure moves along by the same step: riding a
// rolled die, or walking into the cell a pushed die left.
void moveDie(Die& d, Point step) {
    gridEntry(d.cell) = nullptr;
    d.cell += step;
    gridEntry(d.cell) = &d;
    playerCell += step;
}

void moveFromDie(Die& p, Direction dir, Point step, Point target) {
    Die* q = dieAt(target.x, target.y);
    if (q == nullptr) {
        if (p.state == Resting) {
            p.rollDie(dir);
            moveDie(p, step);
            checkMatchAt(target.x, target.y);
        } else if (p.dieHeight() < STEP_LIMIT) {
            playerCell = target; // step down to the floor
        }
        return;
    }
    if (p.state == Resting && q->isDieLow()) {
        // Swap: p rolls onto the low die's cell and the low die takes p's old one.
        p.rollDie(dir);
        gridEntry(p.cell) = q;
        gridEntry(target) = &p;
        q->cell = p.cell;
        p.cell += step;
        playerCell += step;
        q->crushDie();
        checkMatchAt(target.x, target.y);
        return;
    }
    const Fixed16 hp = p.dieHeight();
    const Fixed16 hq = q->dieHeight();
    if (hp + STEP_LIMIT <= hq || hp - STEP_LIMIT >= hq) {
        return; // too high or too deep
    }
    playerCell = target;
}

void moveFromFloor(Point step, Point target) {
    Die* q = dieAt(target.x, target.y);
    if (q == nullptr || q->dieHeight() < STEP_LIMIT) {
        playerCell = target; // walk, or climb a low enough die
        return;
    }
    if (q->state != Resting) {
        return;
    }
    const Point behind = target + step;
    if (!isInBoard(behind.x, behind.y) || dieAt(behind.x, behind.y) != nullptr) {
        return;
    }
    moveDie(*q, step); // a push slides the die without rolling it
    checkMatchAt(behind.x, behind.y);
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

void movePlayer(Direction dir) {
    if (isTimeUp()) {
        return;
    }
    Die* p = dieAt(playerCell.x, playerCell.y);
    const Point step = directionStep(dir);
    const Point target = playerCell + step;
    if (!isInBoard(target.x, target.y)) {
        return;
    }
    if (p != nullptr) {
        moveFromDie(*p, dir, step, target);
    } else {
        moveFromFloor(step, target);
    }
}
