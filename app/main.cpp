// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <sstream>

#include <SDL.h>

#include "app/main_loop.h"
#include "app/output.h"
#include "app/std_streams.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/die.h"

namespace {

void writeSize(const char* label, std::size_t bytes) {
    std::ostringstream line;
    line << label << bytes;
    writeLine(line.str());
}

} // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    guardStdStreams();
    writeLine("go");
    if (!initVideo()) {
        return 1; // a failed start-up is not a success
    }
    SDL_WM_SetCaption("Vandrel", nullptr); // until the first frame sets the game's caption
    writeSize("Die size = ", sizeof(Die));
    writeSize("Die size * Boarsize^2 = ", sizeof(Die) * BOARD_SIZE * BOARD_SIZE);
    runMainLoop();
    SDL_Quit();
    return 0;
}
