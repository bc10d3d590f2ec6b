// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Where the rules ask for the present: milliseconds on a 32-bit count that
// wraps, read as signed (past 2^31 ms it reads negative; every user takes
// differences with wrap-around). The rules ask only as a new game begins (the
// seed of rand, then gameStart), as the very first frame starts its timers,
// and once a frame for gameNow. Whoever hands the clock decides what the time
// is: SDL's ticks, the page's visible time, a test's hand, a replay's record.
struct Clock {
    virtual std::int32_t nowMs() = 0;

  protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
    ~Clock() = default; // never deleted through this: each clock is its owner's value
};
