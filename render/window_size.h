// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The game's window in pixels: the screen the scene is laid out for, and the
// size at which the tools, the benchmarks and the tests draw it.
constexpr std::int32_t WINDOW_WIDTH = 340;
constexpr std::int32_t WINDOW_HEIGHT = 200;
