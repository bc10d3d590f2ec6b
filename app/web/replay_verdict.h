// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "app/replay_pass.h"
#include "replay/record.h"

// A record held to all it claims, as the verifier and a leaderboard's server
// hold it: played through unseen, its last frame drawn into the web frame's
// own screen and hashed.
struct ReplayVerdict {
    ReplayCheck check;
    std::uint64_t frameHash = 0; // of the last frame drawn
    // Why the record is not whole, the first of its claims that fails; null
    // when it is.
    const char* fault = nullptr;
};

// Sets the sprite sheet up first if no frame has. The game played is one of
// its own: each record starts from its own state, whatever came before.
ReplayVerdict verifyReplay(const ReplayRecord& record);
