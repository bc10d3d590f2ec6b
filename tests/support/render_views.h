// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "render/image_view.h"
#include "render/sprite_art.h"
#include "render/sprite_sheet.h"
#include "render/window_size.h"

// The sheet exactly as the generator paints it, evaluated at compile time:
// untouched by any buildMask that may have run on spriteSheetPixels.
inline constexpr SheetPixels PRISTINE_SHEET = paintSpriteSheet();

inline std::uint16_t pristineAt(std::int32_t x, std::int32_t y) {
    return PRISTINE_SHEET[static_cast<std::size_t>(y * SHEET_WIDTH + x)];
}

// The three module views back to zero (the mask freed) and the tint off.
void resetViews();

// The views as a frame binds them: a 340 x 200 screen over `screen`, and a
// fresh copy of the sheet art with its mask built, so that the program's own
// spriteSheetPixels stays as painted. Large: keep it on the heap (a fixture
// member, or make_unique).
struct GameViews {
    std::array<std::uint16_t, WINDOW_WIDTH * WINDOW_HEIGHT> screen{};
    SheetPixels sheet = PRISTINE_SHEET;

    void bind();
    std::uint16_t at(std::int32_t x, std::int32_t y) const {
        return screen[static_cast<std::size_t>(y * WINDOW_WIDTH + x)];
    }
};
