// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "render/rgba_image.h"

// The game's icon: one resting die as the board shows it (1 on top, 3 on its
// left side, 2 on its right), drawn by the game's own sprite blits.

// The die at the sprites' own scale, centred on a square just large enough to
// hold it; transparent around it. Needs sheetView bound and its mask built, as
// the first frame leaves them; leaves screenView unbound.
RgbaImage drawDieIcon();

// A square image scaled to size x size by nearest neighbour, each output pixel
// taking the source pixel under its centre: no blending, so pixel art stays
// crisp and alpha stays 0 or 255.
RgbaImage scaleNearest(const RgbaImage& square, std::int32_t size);

// A square image shrunk to size x size, at least by half: each output pixel
// sums up its box of source pixels. Transparent when less than half the box is
// opaque; else black when any opaque pixel of the box is black, so that the
// one-pixel outlines and pips survive; else the box's most common colour.
RgbaImage shrinkKeepingLines(const RgbaImage& square, std::int32_t size);

// The icon at one size: shrinkKeepingLines where the art is at least twice as
// large, scaleNearest otherwise.
RgbaImage iconAtSize(const RgbaImage& square, std::int32_t size);

// The icon for a launcher that cuts its own shape out of it (a maskable icon):
// size x size, opaque, `background` around the die. The die takes the largest
// whole scale of the art at which every one of its pixels lies inside the
// central circle of 40 % of the size, the part such masks always keep; only
// where not even the art's own size fits, the largest smaller size that does.
RgbaImage maskableIcon(const RgbaImage& square, std::int32_t size,
                       const std::array<std::uint8_t, 4>& background);
