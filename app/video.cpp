// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/video.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "app/output.h"
#include "render/window_size.h"

SDL_Surface* videoSurface = nullptr;

void showWindowCaption(const char* caption) {
    SDL_WM_SetCaption(caption, nullptr);
}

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

// An environment value inside our one output line: a control character in it
// (a line end above all) would break the line.
std::string shownValue(const char* value) {
    std::string text(value);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return text;
}

// Where SDL looked for a display: DISPLAY always, WAYLAND_DISPLAY only when
// it holds a name.
std::string triedDisplays(const char* display, const char* waylandDisplay) {
    const bool waylandNamed = waylandDisplay != nullptr && *waylandDisplay != '\0';
    std::string tried;
    if (display == nullptr || *display == '\0') {
        tried = display == nullptr ? "DISPLAY unset" : "DISPLAY empty";
        if (waylandNamed) {
            tried += ", cannot open WAYLAND_DISPLAY=" + shownValue(waylandDisplay);
        }
        return tried;
    }
    tried = "cannot open DISPLAY=" + shownValue(display);
    if (waylandNamed) {
        tried += " or WAYLAND_DISPLAY=" + shownValue(waylandDisplay);
    }
    return tried;
}

} // namespace

std::string noDisplayLine(const char* display, const char* waylandDisplay) {
    return "Unable to init SDL: no display (" + triedDisplays(display, waylandDisplay) +
           "; set DISPLAY to a running display, or SDL_VIDEODRIVER=dummy to run without a "
           "window)";
}

bool initVideo(void (*beforeWindow)()) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        writeLine(std::string("Unable to init SDL: ") + SDL_GetError());
        return false;
    }
    if (unseenDriverNotAskedFor()) {
        writeLine(noDisplayLine(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
        SDL_Quit();
        return false;
    }
    if (beforeWindow != nullptr) {
        beforeWindow();
    }
    videoSurface = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 16, SDL_DOUBLEBUF);
    if (videoSurface == nullptr) {
        SDL_Quit();
        writeLine("Couldn't create main window");
        return false;
    }
    return true;
}
