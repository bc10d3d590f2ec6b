// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/video.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "app/output.h"
#include "render/window_size.h"

SDL_Surface* videoSurface = nullptr;

namespace {

// With no display to reach, SDL falls back to a driver that shows nothing,
// and the game would run unseen and out of reach of the keyboard. Such a
// driver is right only when the user named it (headless runs, the tests).
bool unseenDriverNotAskedFor() {
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr) {
        return false;
    }
    if (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0) {
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || std::strcmp(asked, name) != 0;
}

} // namespace

bool initVideo() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        writeLine(std::string("Unable to init SDL: ") + SDL_GetError());
        return false;
    }
    if (unseenDriverNotAskedFor()) {
        writeLine("Unable to init SDL: no display (set DISPLAY, or SDL_VIDEODRIVER=dummy to run "
                  "without a window)");
        SDL_Quit();
        return false;
    }
    videoSurface = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 16, SDL_DOUBLEBUF);
    if (videoSurface == nullptr) {
        SDL_Quit();
        writeLine("Couldn't create main window");
        return false;
    }
    return true;
}
