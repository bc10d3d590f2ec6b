// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "dice/die.h"
#include "dice/direction.h"
#include "dice/game.h"
#include "dice/point.h"

constexpr Fixed16 STEP_LIMIT =
    0xC000; // three quarters of a die: the figure steps only less than this

Point directionStep(Direction dir);
void movePlayer(Game& game, Direction dir);
