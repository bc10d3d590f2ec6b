// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

// A window caption read back into its parts.
struct Caption {
    // "Game Over - N for New Game", or "Pipstorm - Score: S - Time: M:S" with
    // each number as "%d" writes a 32-bit one: an optional minus, no leading zero.
    bool wellFormed = false;
    bool gameOver = false;
    std::int32_t score = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0; // the part after the colon

    // A caption a game in play can show: the game-over text, or a score of 0 or
    // more with a time left from 0:1 to 3:0 and the seconds below 60.
    bool isPlausible() const;
    // The time left in whole seconds, -1 for game over; for plausible captions.
    std::int32_t secondsLeft() const;
};

Caption readCaption(const std::string& text);
