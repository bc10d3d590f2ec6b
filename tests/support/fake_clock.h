// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/clock.h"

// A clock the test sets, or steps, by hand. Held as SDL holds its ticks:
// unsigned, read as signed past 2^31. It counts the readings it gave.
struct FakeClock final : Clock {
    std::uint32_t ms = 0;
    std::int32_t reads = 0;

    explicit FakeClock(std::uint32_t startMs = 0) : ms(startMs) {}
    std::int32_t nowMs() override {
        ++reads;
        return static_cast<std::int32_t>(ms);
    }
};
