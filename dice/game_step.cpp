// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "dice/game_step.h"

#include <cstddef>

#include "dice/board.h"
#include "dice/wrap_math.h"

void startFirstGame(Game& game, Clock& clock) {
    game.lastTick = clock.nowMs();
    newGame(game, clock);
}

void advanceDice(Game& game) {
    for (std::int32_t i = 0; i < game.diceCount; ++i) {
        game.dicePool[static_cast<std::size_t>(i)].advanceDie(game.gameNow);
    }
}

void stepGame(Game& game, Clock& clock) {
    game.gameNow = clock.nowMs();
    if (isTimeUp(game)) {
        // Once over, over until the next new game, however far the clock runs
        // on: a fresh reading of a 32-bit clock would bring the game back to
        // life 2^31 ms after its start.
        game.gameOver = true;
        // Held 1 ms past the end: the caption then reads game over and the dice stay frozen.
        game.gameNow = wrapAdd(game.gameStart, GAME_LENGTH_MS + 1);
    }

    const std::int32_t frameDelta = wrapSub(game.gameNow, game.lastTick);
    if (frameDelta != 0) {
        advanceDice(game);
        game.lastTick = game.gameNow;
    }

    retireDice(game);

    if (game.diceCount != game.lastDiceCount) {
        game.lastDiceCount = game.diceCount;
        game.idleTimer = 0;
    } else {
        game.idleTimer = saturatingAdd(game.idleTimer, frameDelta);
        if (game.idleTimer >= IDLE_SPAWN_MS) {
            // lastDiceCount stays: a die that did rise restarts the timer next frame.
            spawnRandomDie(game);
            game.idleTimer = 0;
        }
    }

    game.spawnTimer = saturatingAdd(game.spawnTimer, frameDelta);
    if (game.spawnTimer >= SPAWN_PERIOD_MS) {
        game.spawnTimer = 0;
        if (game.diceCount < SPAWN_CEILING) {
            spawnRandomDie(game);
        }
    }
}
