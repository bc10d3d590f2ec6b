// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "app/replay_pass.h"
#include "replay/record.h"

// A record held to all it claims, as the page, the verifier and a
// leaderboard's server hold it: played through unseen, its last frame drawn
// into the web frame's own screen and hashed.
// Why a record is not whole: the first of its claims that fails, in this
// order.
enum class ClaimFault : std::uint8_t {
    None, // the record is whole
    NotAsRecorded,
    EndsEarly,
    OtherScore,
    OtherFrame,
};

struct ReplayVerdict {
    ReplayCheck check;
    std::uint64_t frameHash = 0; // of the last frame drawn
    ClaimFault fault = ClaimFault::None;
};

// Sets the sprite sheet up first if no frame has. The game played is one of
// its own: each record starts from its own state, whatever came before.
ReplayVerdict verifyReplay(const ReplayRecord& record);

// In words, for the verifier and the server (the page shows none): why a
// record is not whole, and why decodeRecord refused one; null for None.
const char* claimFaultText(ClaimFault fault);
const char* recordDamage(RecordFault fault);
