// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// What the main loop (app/) keeps between its passes, beside the Game. Here,
// below app/, because a replay record starts from it as much as from the
// game: a new game takes over the frame count, the probe and whether the
// first frame is still to come.
struct LoopState {
    std::int32_t loopStart = 0; // the clock as the loop began, for the "fps=" line
    std::int32_t frameCount = 0;
    bool quitRequested = false;
    // The F key's frame-rate probe: the clock and the frame count at the
    // press, both -1 while no measurement is running.
    std::int32_t fpsProbeStart = -1;
    std::int32_t fpsProbeFrames = -1;
    // The very first frame has yet to start the timers and the first game.
    bool firstFrameDue = true;
};
