// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include "tests/support/game_state.h"

// The board's invariants (board_invariants.h) as a GoogleTest assertion that
// names the first one broken.
::testing::AssertionResult boardIsSound();

// Two snapshots of the game are equal; on failure, the lines of their dumps
// that differ.
::testing::AssertionResult sameGame(const GameSnapshot& expected, const GameSnapshot& actual);
