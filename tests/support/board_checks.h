// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include "dice/game.h"

// The board's invariants (board_invariants.h) as a GoogleTest assertion that
// names the first one broken.
::testing::AssertionResult boardIsSound(const Game& game);

// Two games are equal; on failure, the lines of their dumps that differ.
::testing::AssertionResult sameGame(const Game& expected, const Game& actual);
