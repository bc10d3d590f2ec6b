// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dice/game.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"

// One finished game as its replay link carries it: the state it started from,
// and then everything the game took from outside, pass by pass of the loop:
// the actions of each pass's drain and every clock reading the pass made, to
// the frame on which the game's time ran out. The game is deterministic, so
// this is the whole game. docs/REPLAY.md has the bytes.

constexpr std::uint8_t RECORD_VERSION = 2;        // what this build writes
constexpr std::uint8_t OLDEST_RECORD_VERSION = 1; // and the oldest it reads
// No record is larger, once inflated; a link's text is at most 64 KiB anyway.
constexpr std::size_t MAX_RECORD_BYTES = std::size_t{1} << 20;
// Passes of the loop in one game: three minutes at over 1000 frames a second.
constexpr std::int32_t MAX_RECORD_PASSES = 200000;
// Actions in one pass: a drain takes at most the 10,000 events that the web
// edition's SDL queue keeps between two frames, each one action at most.
constexpr std::int32_t MAX_PASS_ACTIONS = 10000;
// Actions in one game: a whole queue's storm and as many again as the fastest
// fingers give in three minutes. Each probe's report prints a line as the
// replay plays, so this also bounds what a link costs the page at once.
constexpr std::int32_t MAX_RECORD_ACTIONS = 1 << 14;
// Clock readings in one game: room for a frame's every pass and one for every action besides.
constexpr std::int32_t MAX_RECORD_READINGS = 1 << 19;

struct RecordedAction {
    std::int32_t pass = 0;
    LoopAction action = LoopAction::None;

    bool operator==(const RecordedAction& o) const { return pass == o.pass && action == o.action; }
};

struct ReplayRecord {
    // The state just before the game began: before the NewGame action of pass
    // 0, or before the frame of pass 0 that starts a visit's first game. A
    // link keeps what a new game takes over (the game clock, the frame
    // timers, the loop's count and probe, whether the first frame is to come);
    // the board, the score and the rest a new game deals afresh.
    Game startGame;
    LoopState startLoop;
    std::vector<std::int32_t> readings; // every clock reading, in the order the game took them
    // For each pass, the number of readings taken by its end: pass p took
    // readings passEnds[p - 1] .. passEnds[p] - 1 (from 0 for pass 0).
    std::vector<std::int32_t> passEnds;
    std::vector<RecordedAction> actions; // in the order they acted, each with its pass
    // What the game claims it reached: its final score and the hash of its
    // last frame (frameHashOf).
    std::int32_t score = 0;
    std::uint64_t frameHash = 0;

    std::int32_t passCount() const { return static_cast<std::int32_t>(passEnds.size()); }
    // The last reading taken by the end of a pass (its frame's), or the game
    // clock it started from when none was.
    std::int32_t passEndMs(std::int32_t pass) const;
};

enum class RecordFault : std::uint8_t {
    None,
    Damaged,        // cut short, garbled, too large, or not a record at all
    UnknownVersion, // a record of a format this build does not read
    CrowdedPass,    // a pass with more than MAX_PASS_ACTIONS actions
    TooManyActions, // more than MAX_RECORD_ACTIONS in all
};

// The record's bytes in version 2, into `bytes` (cleared first). False, and
// `bytes` empty, when the record is not one that decodeRecord would accept:
// no pass, too many of anything (actions in a pass too), or more than
// MAX_RECORD_BYTES.
bool encodeRecord(const ReplayRecord& record, std::vector<std::uint8_t>& bytes);
// Reads a record of version 2, or of version 1 as the player of that version
// played it. Anything but RecordFault::None leaves `record` unusable.
RecordFault decodeRecord(const std::uint8_t* bytes, std::size_t size, ReplayRecord& record);

// CRC-32 (the one of zlib and PNG), which a record carries over its bytes.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size);
