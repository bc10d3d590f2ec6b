// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/fake_clock.h"

#include "dice/clock.h"

std::uint32_t fakeClockMs = 0;

// Held as SDL holds its ticks: unsigned, read as signed past 2^31.
std::int32_t clockNowMs() {
    return static_cast<std::int32_t>(fakeClockMs);
}
