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

void buildCaption(OwnedText& caption, const Game& game) {
    const std::int32_t remainingMs = wrapSub(wrapAdd(game.gameStart, GAME_LENGTH_MS), game.gameNow);
    const std::int32_t secondsLeft = remainingMs / 1000;
    const std::int32_t minutes = secondsLeft / 60;
    if (secondsLeft == 0) {
        caption = "Game Over - N for New Game";
        return;
    }
    caption = "Pipstorm - Score: ";
    appendNumber(caption, game.score);
    caption.append(" - Time: ");
    appendNumber(caption, minutes);
    caption.append(":");
    appendNumber(caption, secondsLeft % 60);
}
