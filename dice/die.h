// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "dice/direction.h"
#include "dice/point.h"

// Signed 16.16 fixed point: 0x10000 is 1.0, for animation progress and for
// heights, where 1.0 is the full height of a die.
using Fixed16 = std::int32_t;

constexpr Fixed16 FIXED_ONE = 0x10000;
constexpr Fixed16 LOW_HEIGHT = 0x4000; // a quarter die: below it a die counts as low
constexpr std::int32_t RISE_TIME_MS = 3000;
constexpr std::int32_t SINK_TIME_MS = 8000;
constexpr std::int32_t MAX_DRAW_OFFSET = 19; // pixels a die is drawn lower when at floor level

enum DieState : std::uint8_t {
    Resting = 0,
    Rising = 1,
    Sinking = 2,
};

// One die of the pool. faces[] holds the value on each face by position:
// [0] top, [1] bottom, [2] the side facing +y (drawn on the left), [3] the side
// facing +x (drawn on the right), [4] -x, [5] -y. With natural alignment the
// record is 32 bytes; start-up prints that size.
struct Die {
    std::array<std::uint8_t, 6> faces{};
    Point cell;
    DieState state = Resting;
    Fixed16 progress = 0; // 0 at the start of a rise or sink, 0x10000 at its end; not clamped
    std::int32_t stateStart = 0; // game-clock ms at which the current rise or sink counts as begun
    std::int32_t chain = 0;      // chain level of the last group this die sank with

    void initFaces();
    void rotateFaces(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
    void rollDie(Direction dir);
    void randomizeOrientation(std::int32_t n);
    // The state changes and the animation, on the game clock: nowMs is gameNow.
    void startRising(std::int32_t nowMs);
    void startSinking(std::int32_t nowMs);
    void crushDie(std::int32_t nowMs);
    void advanceDie(std::int32_t nowMs);
    Fixed16 dieHeight() const;
    bool isDieLow() const;
    Point dieDrawOffset() const;
};
