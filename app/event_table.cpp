// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/event_table.h"

#include <algorithm>

#include <SDL.h>

// Turns SDL's events into loop actions: SdlActions::next takes one event off the queue, and
// actionOf looks up its key and edge in these rows. F has two rows, its press starting the probe
// and its release reporting it, so a match needs the edge as well as the key.
const std::array<KeyBinding, KEY_BINDING_COUNT> KEY_BINDINGS = {{
    {SDLK_ESCAPE, KeyEdge::Release, LoopAction::Quit},
    {SDLK_f, KeyEdge::Release, LoopAction::ProbeReport},
    {SDLK_r, KeyEdge::Release, LoopAction::NewGame},
    {SDLK_f, KeyEdge::Press, LoopAction::ProbeStart},
    {SDLK_n, KeyEdge::Press, LoopAction::NewGame},
    {SDLK_UP, KeyEdge::Press, LoopAction::MoveUp},
    {SDLK_DOWN, KeyEdge::Press, LoopAction::MoveDown},
    {SDLK_RIGHT, KeyEdge::Press, LoopAction::MoveRight},
    {SDLK_LEFT, KeyEdge::Press, LoopAction::MoveLeft},
}};

LoopAction actionOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        return LoopAction::Quit;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return LoopAction::None;
    }
    const KeyEdge edge = event.type == SDL_KEYDOWN ? KeyEdge::Press : KeyEdge::Release;
    const auto key = static_cast<std::int32_t>(event.key.keysym.sym);
    // No pair of key and edge stands twice, so the order of the rows doesn't matter.
    const auto* const binding =
        std::find_if(KEY_BINDINGS.begin(), KEY_BINDINGS.end(),
                     [&](const KeyBinding& b) { return b.key == key && b.edge == edge; });
    return binding == KEY_BINDINGS.end() ? LoopAction::None : binding->action;
}

bool SdlActions::next(LoopAction& action) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return false;
    }
    action = actionOf(event);
    // True even when the action is None: false would end the caller's drain with events still
    // waiting.
    return true;
}
