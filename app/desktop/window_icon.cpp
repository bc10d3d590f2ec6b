// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/desktop/window_icon.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "render/die_icon.h"
#include "render/image_view.h"
#include "render/rgba_image.h"
#include "render/sprite_sheet.h"

namespace {

constexpr std::int32_t ICON_SIZE = 32;

// The die is drawn from a copy of the sheet: building a mask clears the key
// pixels of the sheet it is built from, and the first frame builds its own
// from the sheet as built in.
RgbaImage drawIcon() {
    const auto sheet = std::make_unique<SheetPixels>(spriteSheetPixels);
    bindView(sheetView, sheet->data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH);
    buildMask();
    RgbaImage icon = iconAtSize(drawDieIcon(), ICON_SIZE);
    maskView.release();
    sheetView.release();
    return icon;
}

} // namespace

void setWindowIcon() {
    const RgbaImage icon = drawIcon();
    // 32-bit ARGB values, whatever the byte order; and a mask of the opaque
    // pixels, one bit each from the most significant, for an SDL that reads
    // no alpha.
    std::vector<Uint32> argb(static_cast<std::size_t>(ICON_SIZE) * ICON_SIZE);
    std::vector<Uint8> mask(argb.size() / 8, 0);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &icon.rgba[i * 4];
        argb[i] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
        if (p[3] != 0) {
            mask[i / 8] = static_cast<Uint8>(mask[i / 8] | 0x80u >> (i % 8));
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(argb.data(), ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4, 0x00FF0000,
                                 0x0000FF00, 0x000000FF, 0xFF000000);
    if (surface == nullptr) {
        return; // no icon of its own then, as before: nothing else depends on it
    }
    SDL_WM_SetIcon(surface, mask.data());
    SDL_FreeSurface(surface);
}
