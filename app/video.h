#pragma once

#include <cstdint>

#include <SDL.h>

extern const std::int32_t WINDOW_WIDTH;
extern const std::int32_t WINDOW_HEIGHT;

// The window surface, set once by initVideo. SDL owns it; SDL_Quit frees it.
extern SDL_Surface* videoSurface;

// Starts SDL and opens the window; false (with its one line written) when
// either fails.
bool initVideo();
