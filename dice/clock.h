// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The game clock in ms: all die animations and the time limit are measured on
// it. The frame step writes it once per frame and holds it still once the
// game's time is up (a replay sets it back as its game begins); nothing in
// dice/ reads the system clock for animation.
extern std::int32_t gameNow;

// The present on the system clock, in ms. Only a new game asks for it (to seed
// rand and to start its clock) besides the frame step. app/ answers from SDL's
// ticks, tests from a value they set.
std::int32_t clockNowMs();
