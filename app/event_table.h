// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "replay/loop_action.h"

union SDL_Event; // SDL's; only the table's own file needs its fields

enum class KeyEdge : std::uint8_t { Press, Release };

// One row of the event table: the edge of a key that acts, and its action.
struct KeyBinding {
    std::int32_t key; // SDL 1.2's key symbol; modifiers play no part
    KeyEdge edge;
    LoopAction action;
};

// Every key the game takes, and on which edge: Escape and R on release, N,
// F and the arrows on press, F also on release. Every other key and edge,
// and every other event but the window's close, does nothing.
constexpr std::size_t KEY_BINDING_COUNT = 9;
extern const std::array<KeyBinding, KEY_BINDING_COUNT> KEY_BINDINGS;

// What an event asks of the loop, by the table.
LoopAction actionOf(const SDL_Event& event);

// SDL's queue, through the table: the front ends' action source.
struct SdlActions final : ActionSource {
    bool next(LoopAction& action) override;
};
