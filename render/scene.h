// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "dice/die.h"
#include "dice/game.h"
#include "dice/point.h"
#include "render/blit.h"

// The screen anchor of a board cell (any cell, also off the board) in the
// current screenView: the point relative to which the sprite blits place a
// die's sprites.
Point cellToScreen(std::int32_t x, std::int32_t y);
// A die (null: nothing) with its visible sides, drawn at `cell` (its own, or
// the preview's), given the dice one step further in +y and in +x (either may
// be null).
void drawDie(const Die* d, Point cell, const Die* neighbourY, const Die* neighbourX);
// The figure at the game's playerCell, lifted onto the die it stands on.
void drawPlayer(const Game& game);
// The whole board back to front, then the die under the player once more
// beside the board (drawn at the preview's cell; the die itself stays where it is).
void drawScene(const Game& game);
// The sprite blits drawScene makes for the board as it stands, in its order
// and at its places for the current screenView size; draws nothing. For
// drawing the same frame other ways, and counting what it stores.
std::vector<SpriteBlit> sceneBlits(const Game& game);
