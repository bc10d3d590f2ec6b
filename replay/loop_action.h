// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// What an event asks of the loop. Records of played games keep these values.
enum class LoopAction : std::uint8_t {
    None, // every other event, and the other edge of the keys that act
    Quit, // the window closed, or Escape released
    ProbeStart,
    ProbeReport,
    NewGame, // N pressed or R released
    MoveDown,
    MoveRight,
    MoveLeft,
    MoveUp,
};

// Where a pass of the loop drains its actions from: true with the next one,
// false once the drain is over. The front ends read SDL's queue through the
// event table; a replay's recorder hands on what such a source gives, and its
// player gives a record's actions instead.
struct ActionSource {
    virtual bool next(LoopAction& action) = 0;

  protected:
    ActionSource() = default;
    ActionSource(const ActionSource&) = default;
    ActionSource& operator=(const ActionSource&) = default;
    ~ActionSource() = default; // never deleted through this: each source is its owner's value
};
