// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What the platform alone costs a frame: the game's window, and a loop that
// only drains events, sets a caption and flips, until a quit (window close,
// or SIGTERM, which SDL turns into one). Prints "fps=" as the game does.

#include <cstdint>
#include <cstdio>

#include <SDL.h>

#include "render/window_size.h"

int main(int /*argc*/, char* /*argv*/[]) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 16, SDL_DOUBLEBUF);
    if (screen == nullptr) {
        std::printf("Couldn't create main window\n");
        SDL_Quit();
        return 1;
    }
    const std::uint32_t start = SDL_GetTicks();
    std::uint32_t frames = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
        }
        SDL_WM_SetCaption("Pipstorm - Score: 0 - Time: 3:0", nullptr);
        SDL_Flip(screen);
        ++frames;
    }
    const std::uint32_t elapsedMs = SDL_GetTicks() - start;
    std::printf("fps=%g\n", frames * 1000.0 / elapsedMs);
    SDL_Quit();
    return 0;
}
