// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

// Hands SDL the game's own icon for the window it opens next: the 32 x 32
// die of the installed icons, drawn from the built-in sprites as they are, so
// that the window carries it under any window manager. Between SDL_Init and
// SDL_SetVideoMode, where SDL 1.2 takes a window's icon. Leaves the sheet and
// every view as it found them: the first frame sets them up as ever.
void setWindowIcon();
