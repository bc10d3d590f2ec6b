// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/web/visible_time.h"

#include <algorithm>
#include <cmath>

#include "dice/wrap_math.h"

namespace {

constexpr double TICKS_PERIOD = 4294967296.0; // 2^32: SDL's ticks wrap here

// Page time only runs forward; a reading that does not (or is no number at
// all) counts as no time.
double elapsedMs(double fromMs, double toMs) {
    return std::max(0.0, toMs - fromMs);
}

} // namespace

void VisibleTime::start(std::int32_t ticks, double wallOriginMs, double nowMs, bool pageHidden) {
    startTicks = ticks;
    originMs = wallOriginMs;
    const double wallMs = wallOriginMs + nowMs;
    startPhase = wallMs - std::floor(wallMs);
    if (!(startPhase >= 0.0 && startPhase < 1.0)) {
        startPhase = 0.0; // no wall-clock origin known: count from the start
    }
    visibleBeforeMs = 0.0;
    stretchStartMs = nowMs;
    hidden = pageHidden;
}

void VisibleTime::hide(double nowMs) {
    if (hidden) {
        return;
    }
    visibleBeforeMs += elapsedMs(stretchStartMs, nowMs);
    hidden = true;
}

void VisibleTime::show(double nowMs) {
    if (!hidden) {
        return;
    }
    stretchStartMs = nowMs;
    hidden = false;
}

std::int32_t VisibleTime::ticksAt(double nowMs) const {
    const double visibleMs = visibleBeforeMs + (hidden ? 0.0 : elapsedMs(stretchStartMs, nowMs));
    // Whole milliseconds, modulo 2^32 before they become an integer: after
    // 49 days the count no longer fits 32 bits, and SDL's ticks wrap there too.
    double wholeMs = std::fmod(std::floor(startPhase + visibleMs), TICKS_PERIOD);
    if (!(wholeMs >= 0.0 && wholeMs < TICKS_PERIOD)) {
        wholeMs = 0.0; // infinite page time: no integer to give
    }
    const auto sinceStart = static_cast<std::uint32_t>(wholeMs);
    return wrapAdd(startTicks, static_cast<std::int32_t>(sinceStart));
}

std::int32_t VisibleTime::read(double nowMs) {
    if (heldReadings > 0) {
        --heldReadings;
        if (heldReadings == 0) {
            start(startTicks, originMs, nowMs, hidden);
        }
        return startTicks;
    }
    return ticksAt(nowMs);
}
