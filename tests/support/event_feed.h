// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <SDL.h>

// The test programs that link event_feed.cpp answer the game's SDL_PollEvent
// themselves: the executable's own definition takes the place of SDL's. Events
// a test feeds come first, front to back, with no limit on how many may wait
// (SDL 1.2 queues at most 128); once they are used up, SDL's own queue answers.
extern std::deque<SDL_Event> fedEvents;

// SDL_PollEvent calls so far.
extern std::int64_t pollCount;
// Run at the start of every SDL_PollEvent call: sees what the previous event,
// or the previous frame, left behind, and may feed the events that follow.
extern std::function<void()> beforePoll;
// Run just before a call answers that no event is left: the end of a drain,
// which in the main loop comes right before the frame. Events it feeds wait
// for the next drain.
extern std::function<void()> drainEnded;

// No fed events, no hooks, the count at 0.
void resetEventFeed();

SDL_Event keyEvent(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE);
SDL_Event quitEvent();

// The window caption the game last set, or "" before any.
std::string currentCaption();
