// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/busy_board.h"

#include <cstdint>

#include "dice/board.h"
#include "dice/die.h"
#include "dice/game_step.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

constexpr std::int32_t BUSY_CLOCK_MS = 4242; // seeds rand for the new game
constexpr std::int32_t SUNK_DICE = 9;
constexpr std::int32_t RISING_BATCH = 7; // two batches, started 700 ms apart

void spawnBatch(Game& game) {
    for (std::int32_t i = 0; i < RISING_BATCH; ++i) {
        spawnRandomDie(game);
    }
}

} // namespace

Game busyBoard() {
    Game game = freshGameAt(BUSY_CLOCK_MS);
    FakeClock clock{BUSY_CLOCK_MS};
    newGame(game, clock); // 24 resting dice, the player on the last of them

    // Seven more that have finished rising, so most of the board rests.
    spawnBatch(game);
    game.gameNow += RISE_TIME_MS + 100;
    advanceDice(game);
    retireDice(game);

    std::int32_t sunk = 0;
    for (std::int32_t i = 0; i < game.diceCount && sunk < SUNK_DICE; ++i) {
        Die& d = game.dicePool[static_cast<std::size_t>(i)];
        if (d.cell != game.playerCell) {
            d.startSinking(game.gameNow);
            ++sunk;
        }
    }
    spawnBatch(game);
    game.gameNow += 700;
    spawnBatch(game);
    game.gameNow += 700;
    advanceDice(game);
    restFrameTimers(game);
    return game;
}
