// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/board_checks.h"

#include <string>

#include "tests/support/board_invariants.h"
#include "tests/support/game_dump.h"

::testing::AssertionResult boardIsSound(const Game& game) {
    // An empty string from boardFault means that no rule is broken.
    const std::string fault = boardFault(game);
    if (!fault.empty()) {
        return ::testing::AssertionFailure() << fault;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameGame(const Game& expected, const Game& actual) {
    // Game's own comparison decides the result; the dumps are compared only after a mismatch, to
    // explain it, so a passing check doesn't pay for them.
    if (expected != actual) {
        return ::testing::AssertionFailure() << "the game differs:\n"
                                             << differences(expected, actual);
    }
    return ::testing::AssertionSuccess();
}
