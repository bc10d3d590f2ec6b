// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/finished_game.h"

bool FinishedGameWatch::justFinished(const Game& game) {
    // The start time counts only once told is set, so a first game starting at 0 is reported.
    if (!game.gameOver || (told && toldGameStart == game.gameStart)) {
        return false;
    }
    told = true;
    toldGameStart = game.gameStart;
    return true;
}
