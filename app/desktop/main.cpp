// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <SDL.h>

#include "app/desktop/desktop_loop.h"
#include "app/desktop/sdl_clock.h"
#include "app/desktop/std_streams.h"
#include "app/desktop/window_icon.h"
#include "app/start_up.h"
#include "dice/game.h"
#include "replay/loop_state.h"

int main(int /*argc*/, char* /*argv*/[]) {
    guardStdStreams();
    if (!startUp(setWindowIcon)) {
        return 1; // a failed start-up is not a success
    }
    Game game;
    LoopState loop;
    SdlClock clock;
    runMainLoop(game, loop, clock);
    SDL_Quit();
    return 0;
}
