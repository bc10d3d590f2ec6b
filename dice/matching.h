// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "dice/game.h"
#include "dice/point.h"

// The dice of one face joined across cell edges, as the flood fill reached them.
struct FaceGroup {
    std::array<Point, MAX_DICE> cells{};
    std::int32_t count = 0;
    std::uint8_t face = 0;
};

// Called once for every move that lands a die: may start dice sinking and add to score.
void checkMatchAt(Game& game, std::int32_t x, std::int32_t y);
// Adds to the group the cells joined to (x, y) by edges whose dice show its face.
void floodFillFace(const Game& game, FaceGroup& group, std::int32_t x, std::int32_t y);
