// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "dice/board.h"
#include "dice/point.h"

// Scratch of one checkMatchAt call: the cells of the group found, in the order
// the flood fill reached them, and the face it collects. Left behind afterwards.
extern std::array<Point, MAX_DICE> groupCells;
extern std::int32_t groupCellCount;
extern std::uint8_t groupFace;

// Called once for every move that lands a die: may start dice sinking and add to score.
void checkMatchAt(std::int32_t x, std::int32_t y);
// Collects into groupCells the cells joined to (x, y) by edges whose dice show groupFace.
void floodFillFace(std::int32_t x, std::int32_t y);
