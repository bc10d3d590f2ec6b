// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "app/frame.h"

union SDL_Event; // SDL's; only the loop's own file needs its fields

// The F key's frame-rate probe: the ticks and the frame count at the press,
// both -1 while no measurement is running.
extern std::int32_t fpsProbeStart;
extern std::int32_t fpsProbeFrames;

// What one run of the main loop keeps between passes.
struct LoopState {
    std::int32_t loopStart = 0; // ticks as the loop began, for the "fps=" line
    std::int32_t frameCount = 0;
    bool quitRequested = false;
};

// Turns one event into its game action: which edge of which key acts is fixed
// (Escape and R on release, N, F and the arrows on press, F also on release).
void handleEvent(const SDL_Event& event, LoopState& loop);

// One pass of the loop: drains every event, then runs and counts one frame.
// Both front ends run their loops from it, each with its own frame target.
void runLoopPass(LoopState& loop, const FrameTarget& target);
// Writes the "fps=" line: the frames counted since loopStart.
void reportLoopRate(const LoopState& loop);

// Drains events and runs frames until a quit; a quit takes effect after the
// frame of the pass that raised it. Writes the "fps=" line at the end.
void runMainLoop();
