// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "dice/clock.h"

// SDL's ticks: the desktop's clock, for the loop and the rules alike.
struct SdlClock final : Clock {
    std::int32_t nowMs() override;
};
