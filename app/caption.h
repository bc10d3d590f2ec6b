// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "app/owned_text.h"
#include "dice/game.h"

// The whole seconds left of the game's time, as the caption shows them: 0
// during its last second and after its end.
std::int32_t secondsLeft(const Game& game);
// The window caption for the state the last step left: the score and the time
// left, or the game-over text during the last second and after the end.
void buildCaption(OwnedText& caption, const Game& game);
