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

// What an event asks of the loop. Records of played games keep these values.
enum class LoopAction : std::uint8_t {
    None, // every other event, and the other edge of the keys below
    Quit, // the window closed, or Escape released
    ProbeStart,
    ProbeReport,
    NewGame, // N pressed or R released
    MoveDown,
    MoveRight,
    MoveLeft,
    MoveUp,
};

// The event table: which edge of which key acts is fixed (Escape and R on
// release, N, F and the arrows on press, F also on release).
LoopAction actionOf(const SDL_Event& event);
void perform(LoopAction action, LoopState& loop);
// Turns one event into its game action: perform(actionOf(event), loop).
void handleEvent(const SDL_Event& event, LoopState& loop);

// Where a pass's drain takes its actions from: true with the next one, false
// once the drain is over. The front ends read SDL's queue; the web edition
// also records what it reads, or replays a recorded game instead.
using ActionSource = bool (*)(LoopAction& action);
// The next event of SDL's queue, through the event table.
bool pollSdlAction(LoopAction& action);

// One pass of the loop: drains every action, then runs and counts one frame.
// Both front ends run their loops from it, each with its own frame target.
void runLoopPass(LoopState& loop, const FrameTarget& target,
                 ActionSource nextAction = pollSdlAction);
// Writes the "fps=" line: the frames counted since loopStart.
void reportLoopRate(const LoopState& loop);

// Drains events and runs frames until a quit; a quit takes effect after the
// frame of the pass that raised it. Writes the "fps=" line at the end.
void runMainLoop();
