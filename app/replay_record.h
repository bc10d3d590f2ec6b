// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/frame_step.h"
#include "app/main_loop.h"

// One finished game as its replay link carries it: everything the game read
// from outside, from the new game that began it to the frame on which its
// time ran out, and what it took over from the games before it. The game is
// deterministic, so this is the whole game. docs/REPLAY.md has the bytes.

constexpr std::uint8_t RECORD_VERSION = 1;
// No record is larger, once inflated; a link's text is at most 64 KiB anyway.
constexpr std::size_t MAX_RECORD_BYTES = std::size_t{1} << 20;
// Passes of the loop in one game: three minutes at over 1000 frames a second.
constexpr std::int32_t MAX_RECORD_PASSES = 200000;
constexpr std::int32_t MAX_RECORD_ACTIONS = 1 << 18;

// What a new game takes over from the run before it: newGame leaves the frame
// timers and the game clock alone, and the F probe and the loop's frame count
// go on across games.
struct InheritedState {
    std::int32_t lastTick = 0;
    std::int32_t idleTimer = 0;
    std::int32_t lastDiceCount = 0;
    std::int32_t spawnTimer = 0;
    std::int32_t gameNow = 0;
    std::int32_t fpsProbeStart = -1;
    std::int32_t fpsProbeFrames = -1;
    std::int32_t frameCount = 0;
};

// An action of a pass's drain, and the clock reading it made, if any (the F
// probe reads the clock when it starts or reports, the moves never).
struct RecordedAction {
    std::int32_t pass = 0;
    LoopAction action = LoopAction::None;
    bool readsClock = false;
    std::int32_t clockMs = 0;
};

// Pass 0 is the one whose drain started the game (or whose frame did, for a
// visit's first game): its actions are those after the new game. Every pass
// ends with a frame, which reads the clock once.
struct ReplayRecord {
    InheritedState inherited;
    std::int32_t seedMs = 0;             // newGame's first reading, the seed of rand
    std::int32_t startMs = 0;            // and its second, gameStart
    std::vector<std::int32_t> frameMs;   // each pass's frame reading
    std::vector<RecordedAction> actions; // in the order they acted
    // What the game claims it reached: its final score and the hash of its
    // last frame (frameHashOf).
    std::int32_t score = 0;
    std::uint64_t frameHash = 0;
};

enum class RecordFault : std::uint8_t {
    None,
    Damaged,        // cut short, garbled, too large, or not a record at all
    UnknownVersion, // a record of a format this build does not read
};

// The record's bytes, into `bytes` (cleared first). False, and `bytes` empty,
// when the record is not one that decodeRecord would accept: no pass, too
// many, or more than MAX_RECORD_BYTES.
bool encodeRecord(const ReplayRecord& record, std::vector<std::uint8_t>& bytes);
// Reads a record back. Anything but RecordFault::None leaves `record` unusable.
RecordFault decodeRecord(const std::uint8_t* bytes, std::size_t size, ReplayRecord& record);

// CRC-32 (the one of zlib and PNG), which a record carries over its bytes.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size);
// 64-bit FNV-1a over a frame's RGB565 pixels, row by row, each pixel's low
// byte first.
std::uint64_t frameHashOf(const FramePixels& frame);
