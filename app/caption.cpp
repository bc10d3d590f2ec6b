// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/caption.h"

#include <cstdint>

#include "dice/board.h"
#include "dice/clock.h"
#include "dice/wrap_math.h"

namespace {

// Each number's text lives only until it has been appended.
void appendNumber(OwnedText& caption, std::int32_t value) {
    // fromInt replaces the whole text of its target, so the number needs a text of its own; used
    // on the caption directly, it would wipe what is already there.
    OwnedText number;
    number.fromInt(value);
    caption.append(number.chars());
}

} // namespace

void buildCaption(OwnedText& caption) {
    const std::int32_t remainingMs = wrapSub(wrapAdd(gameStart, GAME_LENGTH_MS), gameNow);
    // Division truncates: 83500 ms gives 83 seconds, shown as 1:23, while 999 ms gives 0 and so
    // picks the game-over text.
    const std::int32_t secondsLeft = remainingMs / 1000;
    const std::int32_t minutes = secondsLeft / 60;
    if (secondsLeft == 0) {
        caption = "Game Over - N for New Game";
        return;
    }
    caption = "Pipstorm - Score: ";
    appendNumber(caption, score);
    caption.append(" - Time: ");
    appendNumber(caption, minutes);
    caption.append(":");
    appendNumber(caption, secondsLeft % 60);
}
