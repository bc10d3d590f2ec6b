// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Preloaded into the real game binary by the tests that run it from outside:
// records each change of the window caption to the file named by
// PIPSTORM_CAPTION_LOG and each key event the game takes to PIPSTORM_KEY_LOG,
// makes SDL_SetVideoMode fail when PIPSTORM_FAIL_VIDEO_MODE is set, and types
// the keys of PIPSTORM_KEY_SCRIPT where no keyboard can (SDL's dummy driver).
// The game itself reads none of these. The shim is preloaded into every
// program the tests start, SDL or not (shells, sed, valgrind), so it links to
// no SDL symbol: it finds SDL's functions at run time, when the game calls it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include <SDL.h>

namespace {

template <typename Function> Function nextDefinition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

Uint32 ticksMs() {
    static const auto getTicks = nextDefinition<Uint32 (*)()>("SDL_GetTicks");
    return getTicks();
}

char lastCaption[256];

void appendLine(const char* path, const char* format, const char* text, int number) {
    if (std::FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, format, text, number);
        std::fclose(log);
    }
}

constexpr Uint32 SCRIPT_STEP_MS = 25; // between two typed events

// PIPSTORM_KEY_SCRIPT holds SDL key symbols in decimal, separated by blanks.
// Once SDL's own queue is empty, each key is pressed and then released, one
// event every SCRIPT_STEP_MS of SDL's ticks, as a typist would.
bool nextScriptedEvent(SDL_Event* event) {
    static const char* script = std::getenv("PIPSTORM_KEY_SCRIPT");
    static Uint32 dueMs = ticksMs() + SCRIPT_STEP_MS;
    static bool releaseNext = false;
    static long key = 0;
    if (script == nullptr || ticksMs() < dueMs) {
        return false;
    }
    if (!releaseNext) {
        char* end = nullptr;
        key = std::strtol(script, &end, 10);
        if (end == script) {
            script = nullptr; // typed to the end
            return false;
        }
        script = end;
    }
    *event = SDL_Event{};
    event->type = releaseNext ? SDL_KEYUP : SDL_KEYDOWN;
    event->key.type = event->type;
    event->key.state = releaseNext ? SDL_RELEASED : SDL_PRESSED;
    event->key.keysym.sym = static_cast<SDLKey>(key);
    releaseNext = !releaseNext;
    dueMs = ticksMs() + SCRIPT_STEP_MS;
    return true;
}

} // namespace

extern "C" {

void SDL_WM_SetCaption(const char* title, const char* icon) {
    const char* logPath = std::getenv("PIPSTORM_CAPTION_LOG");
    if (logPath != nullptr && title != nullptr && std::strcmp(title, lastCaption) != 0) {
        std::snprintf(lastCaption, sizeof lastCaption, "%s", title);
        appendLine(logPath, "%s\n", title, 0);
    }
    using SetCaption = void (*)(const char*, const char*);
    nextDefinition<SetCaption>("SDL_WM_SetCaption")(title, icon);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    if (std::getenv("PIPSTORM_FAIL_VIDEO_MODE") != nullptr) {
        using SetError = void (*)(const char*, ...);
        nextDefinition<SetError>("SDL_SetError")("video mode refused by the test");
        return nullptr;
    }
    using SetVideoMode = SDL_Surface* (*)(int, int, int, Uint32);
    return nextDefinition<SetVideoMode>("SDL_SetVideoMode")(width, height, bpp, flags);
}

int SDL_PollEvent(SDL_Event* event) {
    using PollEvent = int (*)(SDL_Event*);
    int got = nextDefinition<PollEvent>("SDL_PollEvent")(event);
    if (got == 0 && event != nullptr && nextScriptedEvent(event)) {
        got = 1;
    }
    const char* logPath = std::getenv("PIPSTORM_KEY_LOG");
    if (got != 0 && event != nullptr && logPath != nullptr &&
        (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP)) {
        appendLine(logPath, "%s %d\n", event->type == SDL_KEYDOWN ? "down" : "up",
                   static_cast<int>(event->key.keysym.sym));
    }
    return got;
}
}
