#pragma once

#include <cstdint>

#include <SDL.h>

#include "app/owned_text.h"

constexpr std::int32_t IDLE_SPAWN_MS =
    5000; // a die rises when the count has not changed for this long
constexpr std::int32_t SPAWN_PERIOD_MS = 2000; // period of the regular spawn check
constexpr std::int32_t SPAWN_CEILING = 24;     // the regular check spawns only below this many dice

// Frame timers, written only by stepFrame; a new game leaves them alone.
extern std::int32_t lastTick;      // gameNow of the last frame that advanced the dice
extern std::int32_t idleTimer;     // ms the die count has stayed at lastDiceCount
extern std::int32_t lastDiceCount; // the count at which idleTimer last restarted
extern std::int32_t spawnTimer;    // ms towards the next regular spawn check

// Lock or unlock when SDL requires it; lockIfNeeded says whether the pixels
// may be written.
bool lockIfNeeded(SDL_Surface* surface);
void unlockIfNeeded(SDL_Surface* surface);

// The clock, the dice and the spawn timers for one frame (first-frame set-up included).
void stepGame();
// Binds screenView to videoSurface, clears it and draws the scene.
void drawFrame();
// One frame's game step and drawing.
void stepFrame();
// The window caption for the state the last step left.
void buildCaption(OwnedText& caption);
// One whole frame: step, caption, present.
void runFrame();
