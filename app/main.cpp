// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <SDL.h>

#include "app/desktop_loop.h"
#include "app/sdl_clock.h"
#include "app/start_up.h"
#include "app/std_streams.h"
#include "app/window_icon.h"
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
