// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// What clockNowMs answers in tests: set it, or step it, by hand.
extern std::uint32_t fakeClockMs;
