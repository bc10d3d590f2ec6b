// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "dice/game.h"

// A full board of the real game, the same on every run: a new game's resting
// dice, then rises and sinks started by the game's own functions, 45 dice in
// all, some sunk part-way and some risen part-way, the player on a resting
// die so that the preview shows. The frame timers rest at its gameNow, where
// a clock that steps it should start: the next second of frames spawns
// nothing.
Game busyBoard();
