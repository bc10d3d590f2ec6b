// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include "app/frame.h"

// The desktop's frame target: the window surface's own pixels, locked when
// SDL requires it from before the step until after the caption, then unlocked
// and flipped.
extern const FrameTarget DESKTOP_FRAME;

// The window surface's pixels as they are, unlocked, for drawing into it
// outside a frame (benchmarks, tests).
FramePixels windowPixels();
