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

// Drives the game in passes: each drains an action source through perform, then runs one frame and
// counts it. SDL events become actions in actionOf, apart from perform, so a recorded game can
// feed the same actions without any events. LoopState carries the frame count and the quit flag
// from pass to pass, and both rate lines divide frames from that count by time from the clock.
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
    // A further press while a measurement runs, such as a repeated key-down, leaves its starting
    // point alone.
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
    // 90 frames in 1500 ms give 60. Multiplying by 1000.0 first makes the sum floating-point, so
    // the product cannot overflow an integer and an elapsed time of 0 does not become an integer
    // division by zero.
    writeLine("FPS = " + decimalText(frames * 1000.0 / elapsedMs));
    fpsProbeStart = -1;
    fpsProbeFrames = -1;
}

LoopAction keyDownAction(SDLKey key) {
    switch (key) {
    case SDLK_f:
        return LoopAction::ProbeStart;
    case SDLK_n:
        return LoopAction::NewGame;
    case SDLK_UP:
        return LoopAction::MoveUp;
    case SDLK_DOWN:
        return LoopAction::MoveDown;
    case SDLK_RIGHT:
        return LoopAction::MoveRight;
    case SDLK_LEFT:
        return LoopAction::MoveLeft;
    default:
        return LoopAction::None;
    }
}

LoopAction keyUpAction(SDLKey key) {
    switch (key) {
    case SDLK_ESCAPE:
        return LoopAction::Quit;
    case SDLK_f:
        return LoopAction::ProbeReport;
    case SDLK_r:
        return LoopAction::NewGame;
    default:
        return LoopAction::None;
    }
}

} // namespace

LoopAction actionOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return LoopAction::Quit;
    case SDL_KEYDOWN:
        return keyDownAction(event.key.keysym.sym);
    case SDL_KEYUP:
        return keyUpAction(event.key.keysym.sym);
    default:
        return LoopAction::None;
    }
}

void perform(LoopAction action, LoopState& loop) {
    switch (action) {
    // None has to do nothing, as pollSdlAction passes it on for every event the table ignores.
    case LoopAction::None:
        break;
    case LoopAction::Quit:
        loop.quitRequested = true;
        break;
    case LoopAction::ProbeStart:
        startProbe(loop);
        break;
    case LoopAction::ProbeReport:
        reportProbe(loop);
        break;
    case LoopAction::NewGame:
        newGame();
        break;
    case LoopAction::MoveDown:
        movePlayer(DirDown);
        break;
    case LoopAction::MoveRight:
        movePlayer(DirRight);
        break;
    case LoopAction::MoveLeft:
        movePlayer(DirLeft);
        break;
    case LoopAction::MoveUp:
        movePlayer(DirUp);
        break;
    }
}

void handleEvent(const SDL_Event& event, LoopState& loop) {
    perform(actionOf(event), loop);
}

bool pollSdlAction(LoopAction& action) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return false;
    }
    // An ignored event still returns true, with None; returning false would end the drain with
    // events left in the queue.
    action = actionOf(event);
    return true;
}

void runLoopPass(LoopState& loop, const FrameTarget& target, ActionSource nextAction) {
    // Drain to the end even after a quit: keys behind it still act.
    LoopAction action = LoopAction::None;
    while (nextAction(action)) {
        perform(action, loop);
    }
    runFrame(target);
    // Counted after the frame, so the probe's actions see the frames finished before their own
    // pass. playUnseen counts at the same point.
    loop.frameCount = wrapAdd(loop.frameCount, 1);
}

void reportLoopRate(const LoopState& loop) {
    const std::uint32_t elapsedMs = msSince(loop.loopStart);
    // 2500 ms becomes 2.5 seconds, so 150 frames give a rate of 60.
    const auto seconds = static_cast<float>(elapsedMs * 0.001);
    const float rate = static_cast<float>(loop.frameCount) / seconds;
    writeLine("fps=" + decimalText(static_cast<double>(rate)));
}

void runMainLoop() {
    LoopState loop;
    // Taken before the first pass, so the time spent setting up the sheet counts towards the rate.
    loop.loopStart = clockNowMs();
    // The test comes last, so one frame runs even if a quit is already waiting in the queue.
    do {
        runLoopPass(loop, DESKTOP_FRAME);
    } while (!loop.quitRequested);
    reportLoopRate(loop);
}
