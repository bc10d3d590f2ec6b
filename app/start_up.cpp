// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "app/start_up.h"

#include <cstddef>
#include <string>

#include <SDL.h>

#include "app/output.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/die.h"

namespace {

void writeSize(const char* label, std::size_t bytes) {
    writeLine(std::string(label) + decimalText(bytes));
}

} // namespace

bool startUp(void (*beforeWindow)()) {
    writeLine("go");
    if (!initVideo(beforeWindow)) {
        return false;
    }
    SDL_WM_SetCaption("Vandrel", nullptr); // until the first frame sets the game's caption
    writeSize("Die size = ", sizeof(Die));
    writeSize("Die size * Boarsize^2 = ", sizeof(Die) * BOARD_SIZE * BOARD_SIZE);
    return true;
}
