// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/main_loop.h"

#include <string>

#include <SDL.h>

#include "app/desktop_frame.h"
#include "app/output.h"
#include "dice/board.h"
#include "dice/clock.h"
#include "dice/moves.h"
#include "dice/wrap_math.h"

std::int32_t fpsProbeStart = -1;
std::int32_t fpsProbeFrames = -1;

namespace {

// The ticks are SDL's unsigned 32-bit count, read here as signed: the time
// since `startMs` is their unsigned difference, so a span past 2^31 ms, or
// across the count's wrap after 2^32 ms, still measures forwards.
std::uint32_t msSince(std::int32_t startMs) {
    return static_cast<std::uint32_t>(clockNowMs()) - static_cast<std::uint32_t>(startMs);
}

void startProbe(const LoopState& loop) {
    if (fpsProbeStart == -1) {
        fpsProbeStart = clockNowMs();
        fpsProbeFrames = loop.frameCount;
    }
}

// Every report disarms the probe, so each press and release is a fresh
// measurement; a release without a press is ignored.
void reportProbe(const LoopState& loop) {
    if (fpsProbeStart == -1) {
        return;
    }
    const std::uint32_t elapsedMs = msSince(fpsProbeStart);
    const std::int32_t frames = wrapSub(loop.frameCount, fpsProbeFrames);
    writeLine("FPS = " + decimalText(frames * 1000.0 / elapsedMs));
    fpsProbeStart = -1;
    fpsProbeFrames = -1;
}

void handleKeyDown(SDLKey key, const LoopState& loop) {
    switch (key) {
    case SDLK_f:
        startProbe(loop);
        break;
    case SDLK_n:
        newGame();
        break;
    case SDLK_UP:
        movePlayer(DirUp);
        break;
    case SDLK_DOWN:
        movePlayer(DirDown);
        break;
    case SDLK_RIGHT:
        movePlayer(DirRight);
        break;
    case SDLK_LEFT:
        movePlayer(DirLeft);
        break;
    default:
        break;
    }
}

void handleKeyUp(SDLKey key, LoopState& loop) {
    switch (key) {
    case SDLK_ESCAPE:
        loop.quitRequested = true;
        break;
    case SDLK_f:
        reportProbe(loop);
        break;
    case SDLK_r:
        newGame();
        break;
    default:
        break;
    }
}

} // namespace

void handleEvent(const SDL_Event& event, LoopState& loop) {
    switch (event.type) {
    case SDL_QUIT:
        loop.quitRequested = true;
        break;
    case SDL_KEYDOWN:
        handleKeyDown(event.key.keysym.sym, loop);
        break;
    case SDL_KEYUP:
        handleKeyUp(event.key.keysym.sym, loop);
        break;
    default:
        break;
    }
}

void runLoopPass(LoopState& loop, const FrameTarget& target) {
    // Drain to the end even after a quit: keys behind it still act.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event, loop);
    }
    runFrame(target);
    loop.frameCount = wrapAdd(loop.frameCount, 1);
}

void reportLoopRate(const LoopState& loop) {
    const std::uint32_t elapsedMs = msSince(loop.loopStart);
    const auto seconds = static_cast<float>(elapsedMs * 0.001);
    const float rate = static_cast<float>(loop.frameCount) / seconds;
    writeLine("fps=" + decimalText(static_cast<double>(rate)));
}

void runMainLoop() {
    LoopState loop;
    loop.loopStart = clockNowMs();
    do {
        runLoopPass(loop, DESKTOP_FRAME);
    } while (!loop.quitRequested);
    reportLoopRate(loop);
}
