// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

struct SDL_Surface; // SDL's; files that use its fields include <SDL.h>

// The window surface, set once by initVideo. SDL owns it; SDL_Quit frees it.
extern SDL_Surface* videoSurface;

// Starts SDL and opens the window; false (with its one line written) when
// either fails or SDL found no display to show the window on. beforeWindow,
// when given, runs once SDL's video has started and before the window opens:
// where the desktop game hands SDL its icon.
bool initVideo(void (*beforeWindow)() = nullptr);

// The window's title: the caption of both front ends (document.title on the web).
void showWindowCaption(const char* caption);

// The line for a start that found no display, naming the DISPLAY and
// WAYLAND_DISPLAY values it was given (either may be null: unset).
std::string noDisplayLine(const char* display, const char* waylandDisplay);
