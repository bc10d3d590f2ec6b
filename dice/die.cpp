// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/die.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dice/wrap_math.h"

namespace {

// progress = elapsed * 65536 / duration, truncated toward zero. The elapsed
// time is the wrapped difference of two clock readings, read as signed: an
// animation can start up to a millisecond after the clock that the next frame
// reads (a new game started while the clock of a finished one was held 1 ms
// past its end), and its progress is then negative, so the die waits. The
// product is formed in 64 bits and the result saturated, so that from 32768 ms
// on progress still grows with the elapsed time instead of overflowing.
Fixed16 progressAfter(std::int32_t nowMs, std::int32_t startMs, std::int32_t durationMs) {
    const std::int64_t elapsedMs = wrapSub(nowMs, startMs);
    const std::int64_t p = elapsedMs * FIXED_ONE / durationMs;
    return static_cast<Fixed16>(std::clamp<std::int64_t>(p, std::numeric_limits<Fixed16>::min(),
                                                         std::numeric_limits<Fixed16>::max()));
}

// Bits 8..23 of progress read as a signed 16-bit number, times 256: for the
// progress values that occur, progress with its low 8 bits cleared. The left
// shift runs on unsigned bits so that no bit pattern is undefined.
Fixed16 coarseProgress(Fixed16 progress) {
    const auto high = static_cast<std::uint32_t>(progress >> 8);
    return static_cast<std::int32_t>(high << 16) >> 8;
}

} // namespace

void Die::initFaces() {
    faces = {1, 6, 3, 2, 4, 5};
    chain = 0;
}

void Die::rotateFaces(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t oldA = faces[a];
    faces[a] = faces[b];
    faces[b] = faces[c];
    faces[c] = faces[d];
    faces[d] = oldA;
}

// Each roll tips the die over its bottom edge towards the move: the trailing
// side comes up, the top goes down the leading side.
void Die::rollDie(Direction dir) {
    switch (dir) {
    case DirDown:
        rotateFaces(0, 5, 1, 2);
        break;
    case DirRight:
        rotateFaces(0, 4, 1, 3);
        break;
    case DirLeft:
        rotateFaces(3, 1, 4, 0);
        break;
    case DirUp:
        rotateFaces(2, 1, 5, 0);
        break;
    default:
        break;
    }
}

void Die::randomizeOrientation(std::int32_t n) {
    static constexpr std::array<Direction, 4> ROLLS = {DirRight, DirDown, DirUp, DirLeft};
    for (std::int32_t i = 0; i < n; ++i) {
        rollDie(ROLLS[static_cast<std::size_t>(std::rand() % 4)]);
    }
}

void Die::startRising(std::int32_t nowMs) {
    state = Rising;
    stateStart = nowMs;
    progress = 0;
}

void Die::startSinking(std::int32_t nowMs) {
    switch (state) {
    case Sinking:
        break;
    case Rising: {
        // Sink for as long as it has risen: shift the start so that the 8000 ms
        // sink ends that many ms from now, and mirror the progress so the
        // height is kept until the next advance.
        const std::int32_t risenMs = wrapSub(nowMs, stateStart);
        stateStart = wrapSub(nowMs, wrapSub(SINK_TIME_MS, risenMs));
        progress = wrapSub(FIXED_ONE, progress);
        state = Sinking;
        break;
    }
    case Resting:
        stateStart = nowMs;
        progress = 0;
        state = Sinking;
        break;
    }
}

void Die::crushDie(std::int32_t nowMs) {
    if (state == Sinking) {
        // Past the end whether or not an advance comes before the next retirement.
        progress = 0x1000A;
        stateStart = wrapSub(nowMs, 9000);
    }
}

void Die::advanceDie(std::int32_t nowMs) {
    switch (state) {
    case Resting:
        break;
    case Rising:
        progress = progressAfter(nowMs, stateStart, RISE_TIME_MS);
        break;
    case Sinking:
        progress = progressAfter(nowMs, stateStart, SINK_TIME_MS);
        break;
    }
}

Fixed16 Die::dieHeight() const {
    switch (state) {
    case Rising:
        return coarseProgress(progress);
    case Sinking:
        return FIXED_ONE - coarseProgress(progress);
    case Resting:
        break;
    }
    return FIXED_ONE;
}

bool Die::isDieLow() const {
    return dieHeight() < LOW_HEIGHT;
}

Point Die::dieDrawOffset() const {
    // floor((progress >> 8) * 19 / 256): 0 to 19 pixels over a whole rise or sink.
    const auto steps = static_cast<std::uint32_t>(progress >> 8) * MAX_DRAW_OFFSET;
    const std::int32_t s = static_cast<std::int32_t>(steps << 16) >> 24;
    switch (state) {
    case Sinking:
        return Point{0, s};
    case Rising:
        return Point{0, MAX_DRAW_OFFSET - s};
    case Resting:
        break;
    }
    return Point{0, 0};
}
