// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "dice/game_step.h"

#include <cstddef>

#include "dice/board.h"
#include "dice/clock.h"
#include "dice/wrap_math.h"

std::int32_t lastTick = 0;
std::int32_t idleTimer = 0;
std::int32_t lastDiceCount = 0;
std::int32_t spawnTimer = 0;

void startFirstGame() {
    lastTick = clockNowMs();
    newGame();
}

void advanceDice() {
    for (std::int32_t i = 0; i < diceCount; ++i) {
        dicePool[static_cast<std::size_t>(i)].advanceDie();
    }
}

void stepGame() {
    gameNow = clockNowMs();
    if (isTimeUp()) {
        // Once over, over until the next new game, however far the clock runs
        // on: a fresh reading of a 32-bit clock would bring the game back to
        // life 2^31 ms after its start.
        gameOver = true;
        // Held 1 ms past the end: the caption then reads game over and the dice stay frozen.
        gameNow = wrapAdd(gameStart, GAME_LENGTH_MS + 1);
    }

    const std::int32_t frameDelta = wrapSub(gameNow, lastTick);
    if (frameDelta != 0) {
        advanceDice();
        lastTick = gameNow;
    }

    retireDice();

    if (diceCount != lastDiceCount) {
        lastDiceCount = diceCount;
        idleTimer = 0;
    } else {
        idleTimer = saturatingAdd(idleTimer, frameDelta);
        if (idleTimer >= IDLE_SPAWN_MS) {
            // lastDiceCount stays: a die that did rise restarts the timer next frame.
            spawnRandomDie();
            idleTimer = 0;
        }
    }

    spawnTimer = saturatingAdd(spawnTimer, frameDelta);
    if (spawnTimer >= SPAWN_PERIOD_MS) {
        spawnTimer = 0;
        if (diceCount < SPAWN_CEILING) {
            spawnRandomDie();
        }
    }
}
