// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/busy_board.h"

#include <cstdint>

#include "dice/board.h"
#include "dice/clock.h"
#include "dice/die.h"
#include "dice/game_step.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_state.h"

namespace {

constexpr std::int32_t BUSY_CLOCK_MS = 4242; // seeds rand for the new game
constexpr std::int32_t SUNK_DICE = 9;
constexpr std::int32_t RISING_BATCH = 7; // two batches, started 700 ms apart

void spawnBatch() {
    for (std::int32_t i = 0; i < RISING_BATCH; ++i) {
        spawnRandomDie();
    }
}

} // namespace

void buildBusyBoard() {
    resetGame(BUSY_CLOCK_MS);
    newGame(); // 24 resting dice, the player on the last of them

    // Seven more that have finished rising, so most of the board rests.
    spawnBatch();
    gameNow += RISE_TIME_MS + 100;
    advanceDice();
    retireDice();

    std::int32_t sunk = 0;
    for (std::int32_t i = 0; i < diceCount && sunk < SUNK_DICE; ++i) {
        Die& d = dicePool[static_cast<std::size_t>(i)];
        if (d.cell != playerCell) {
            d.startSinking();
            ++sunk;
        }
    }
    spawnBatch();
    gameNow += 700;
    spawnBatch();
    gameNow += 700;
    advanceDice();
    fakeClockMs = static_cast<std::uint32_t>(gameNow);
    restFrameTimers();
}
