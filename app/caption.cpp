// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/caption.h"

#include <cstdint>

#include "dice/wrap_math.h"

namespace {

// Each number's text lives only until it has been appended.
void appendNumber(OwnedText& caption, std::int32_t value) {
    OwnedText number;
    number.fromInt(value);
    caption.append(number.chars());
}

} // namespace

std::int32_t secondsLeft(const Game& game) {
    // Both steps wrap, so a game running across the clock's jump from positive to negative still
    // gets its true remainder.
    const std::int32_t remainingMs = wrapSub(wrapAdd(game.gameStart, GAME_LENGTH_MS), game.gameNow);
    // Whole seconds, the fraction dropped: 1999 ms gives 1, and 999 ms already gives 0, which
    // buildCaption takes as the end.
    return remainingMs / 1000;
}

void buildCaption(OwnedText& caption, const Game& game) {
    const std::int32_t seconds = secondsLeft(game);
    if (seconds == 0) {
        caption = "Game Over - N for New Game";
        return;
    }
    caption = "Pipstorm - Score: ";
    appendNumber(caption, game.score);
    caption.append(" - Time: ");
    appendNumber(caption, seconds / 60);
    caption.append(":");
    appendNumber(caption, seconds % 60);
}
