// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <SDL.h>

#include "app/main_loop.h"
#include "app/start_up.h"
#include "app/std_streams.h"
#include "app/window_icon.h"

int main(int /*argc*/, char* /*argv*/[]) {
    guardStdStreams();
    if (!startUp(setWindowIcon)) {
        return 1; // a failed start-up is not a success
    }
    runMainLoop();
    SDL_Quit();
    return 0;
}
