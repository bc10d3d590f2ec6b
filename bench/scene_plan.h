// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "render/blit.h"

// What a frame's sprite blits (sceneBlits) cost the blitter, in pixels.

// The screen pixels the blitter stores for these blits on a width x height
// screen: every pixel of each rectangle once clipped, key pixels included.
std::int64_t storedPixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height);

// The opaque sheet pixels among them, those that change the screen.
std::int64_t opaquePixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height);
