// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The web edition's entry. The browser owns the loop: each animation frame
// runs one pass of the desktop's loop, with the web frame.

#include <cstdint>
#include <emscripten.h>

#include <SDL.h>

#include "app/finished_game.h"
#include "app/main_loop.h"
#include "app/start_up.h"
#include "app/web_clock.h"
#include "app/web_frame.h"
#include "dice/board.h"

// Calls into the page (web/page_calls.js).
extern "C" {
void pageUseWholeFrames();
void pageGameEnded();
void pageGameOver(std::int32_t finalScore);
}

namespace {

LoopState loop;
FinishedGameWatch finishedGame;

void runPass() {
    runLoopPass(loop, WEB_FRAME);
    // The page keeps the score of every game whose time ran out.
    if (finishedGame.justFinished()) {
        pageGameOver(score);
    }
    if (!loop.quitRequested) {
        return;
    }
    reportLoopRate(loop);
    SDL_Quit();
    emscripten_cancel_main_loop();
    pageGameEnded();
}

} // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    pageUseWholeFrames();
    if (!startUp()) {
        return 1;
    }
    loop.loopStart = startWebClock();
    // Does not return: the page keeps the program alive between frames.
    emscripten_set_main_loop(runPass, 0, 1);
    return 0;
}
