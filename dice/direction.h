// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A move code as the arrow keys send it. Any other byte value is a valid
// Direction that simply moves nothing.
enum Direction : std::uint8_t {
    DirDown = 2,  // (0, +1)
    DirRight = 3, // (+1, 0)
    DirLeft = 4,  // (-1, 0)
    DirUp = 5,    // (0, -1)
};
