// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

// The board's invariants (board_invariants.h) as a GoogleTest assertion that
// names the first one broken.
::testing::AssertionResult boardIsSound();
