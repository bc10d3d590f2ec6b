// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/finished_game.h"

#include "dice/board.h"

bool FinishedGameWatch::justFinished() {
    if (!gameOver || (told && toldGameStart == gameStart)) {
        return false;
    }
    told = true;
    toldGameStart = gameStart;
    return true;
}
