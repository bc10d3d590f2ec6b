// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/main_loop.h"

#include <string>

#include "app/output.h"
#include "dice/board.h"
#include "dice/moves.h"
#include "dice/wrap_math.h"

namespace {

// The clock is SDL's unsigned 32-bit count, read as signed: the time since
// `startMs` is their unsigned difference, so a span past 2^31 ms, or across
// the count's wrap after 2^32 ms, still measures forwards.
std::uint32_t msSince(Clock& clock, std::int32_t startMs) {
    return static_cast<std::uint32_t>(clock.nowMs()) - static_cast<std::uint32_t>(startMs);
}

void startProbe(LoopState& loop, Clock& clock) {
    if (loop.fpsProbeStart == -1) {
        loop.fpsProbeStart = clock.nowMs();
        loop.fpsProbeFrames = loop.frameCount;
    }
}

// Every report disarms the probe, so each press and release is a fresh
// measurement; a release without a press is ignored.
void reportProbe(LoopState& loop, Clock& clock) {
    if (loop.fpsProbeStart == -1) {
        return;
    }
    const std::uint32_t elapsedMs = msSince(clock, loop.fpsProbeStart);
    const std::int32_t frames = wrapSub(loop.frameCount, loop.fpsProbeFrames);
    writeLine("FPS = " + decimalText(frames * 1000.0 / elapsedMs));
    loop.fpsProbeStart = -1;
    loop.fpsProbeFrames = -1;
}

} // namespace

void perform(LoopAction action, Game& game, LoopState& loop, Clock& clock) {
    switch (action) {
    case LoopAction::None:
        break;
    case LoopAction::Quit:
        loop.quitRequested = true;
        break;
    case LoopAction::ProbeStart:
        startProbe(loop, clock);
        break;
    case LoopAction::ProbeReport:
        reportProbe(loop, clock);
        break;
    case LoopAction::NewGame:
        newGame(game, clock);
        break;
    case LoopAction::MoveDown:
        movePlayer(game, DirDown);
        break;
    case LoopAction::MoveRight:
        movePlayer(game, DirRight);
        break;
    case LoopAction::MoveLeft:
        movePlayer(game, DirLeft);
        break;
    case LoopAction::MoveUp:
        movePlayer(game, DirUp);
        break;
    }
}

void runLoopPass(Game& game, LoopState& loop, const FrameTarget& target, ActionSource& actions,
                 Clock& clock) {
    // Drain to the end even after a quit: keys behind it still act.
    LoopAction action = LoopAction::None;
    while (actions.next(action)) {
        perform(action, game, loop, clock);
    }
    runFrame(game, loop, target, clock);
    loop.frameCount = wrapAdd(loop.frameCount, 1);
}

void reportLoopRate(const LoopState& loop, Clock& clock) {
    const std::uint32_t elapsedMs = msSince(clock, loop.loopStart);
    const auto seconds = static_cast<float>(elapsedMs * 0.001);
    const float rate = static_cast<float>(loop.frameCount) / seconds;
    writeLine("fps=" + decimalText(static_cast<double>(rate)));
}
