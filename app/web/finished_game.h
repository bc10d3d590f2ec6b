// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/game.h"

// When a game is finished: on the frame on which its time ran out. A game
// left for a new one (N or R) never is. The game's start tells one game from
// the next, so each finished game is told once, however long it stays over.
struct FinishedGameWatch {
    bool told = false;
    std::int32_t toldGameStart = 0;

    // Asked after every frame: true on the first one that finds the game over.
    bool justFinished(const Game& game);
};
