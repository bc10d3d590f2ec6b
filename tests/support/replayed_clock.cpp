// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The fake clock (fake_clock.h) as the web edition's clock answers: through
// the replay while one plays, noted by the recorder otherwise. In place of
// fake_clock.cpp, for the replay's tests.

#include "app/game_replay.h"
#include "dice/clock.h"
#include "tests/support/fake_clock.h"

std::uint32_t fakeClockMs = 0;

std::int32_t clockNowMs() {
    return throughReplay(static_cast<std::int32_t>(fakeClockMs));
}
