// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/event_feed.h"

#include <dlfcn.h>

std::deque<SDL_Event> fedEvents;
std::int64_t pollCount = 0;
std::function<void()> beforePoll;
std::function<void()> drainEnded;

namespace {

using PollEvent = int (*)(SDL_Event*);

// SDL's own definition, the next one after this executable's.
PollEvent sdlPollEvent() {
    static const auto real = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    return real;
}

} // namespace

void resetEventFeed() {
    fedEvents.clear();
    pollCount = 0;
    beforePoll = nullptr;
    drainEnded = nullptr;
}

SDL_Event keyEvent(Uint8 type, SDLKey sym, SDLMod mod) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

std::string currentCaption() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title != nullptr ? title : "";
}

SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// As SDL's: a null event only asks whether one is waiting, and takes none.
int SDL_PollEvent(SDL_Event* event) {
    ++pollCount;
    if (beforePoll) {
        beforePoll();
    }
    if (!fedEvents.empty()) {
        if (event != nullptr) {
            *event = fedEvents.front();
            fedEvents.pop_front();
        }
        return 1;
    }
    if (sdlPollEvent()(event) != 0) {
        return 1;
    }
    if (drainEnded) {
        drainEnded();
    }
    return 0;
}
