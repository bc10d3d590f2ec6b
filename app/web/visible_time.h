// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The web edition's game clock, as plain arithmetic over the page's time
// (performance.now(), in ms): SDL's ticks as the loop began, plus the whole
// milliseconds the page has been visible since. While the page stays visible
// it reads what SDL's ticks read, which count Date.now()'s milliseconds; the
// wall clock itself is never read, so setting it moves nothing, and a hidden
// page's time is left out, so the game waits while nobody sees it.
struct VisibleTime {
    std::int32_t startTicks = 0;
    // Where in its wall-clock millisecond the start fell, in [0, 1): whole
    // milliseconds are counted where Date.now() counts them.
    double startPhase = 0;
    double visibleBeforeMs = 0; // visible time of the stretches that have ended
    double stretchStartMs = 0;  // page time at which the current visible stretch began
    double originMs = 0;        // the wall-clock time at which page time 0 fell
    bool hidden = false;
    // Readings still to give as startTicks, the clock held, before it runs.
    std::int32_t heldReadings = 0;

    // wallOriginMs is the wall-clock time at which page time 0 fell
    // (performance.timeOrigin); nowMs the page time of the start.
    void start(std::int32_t ticks, double wallOriginMs, double nowMs, bool pageHidden);
    void hide(double nowMs);
    void show(double nowMs);
    // The clock at page time nowMs: 32 bits that wrap as SDL's ticks do.
    std::int32_t ticksAt(double nowMs) const;
    // A reading at page time nowMs. While held, startTicks; the last held
    // reading starts the visible time afresh at nowMs, so that it, too, is
    // startTicks exactly (the phase is below 1 ms) and the clock runs on from
    // there. Then ticksAt(nowMs).
    std::int32_t read(double nowMs);
};
