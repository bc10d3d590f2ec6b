// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/image_view.h"

#include <cstddef>
#include <cstring>

#include "render/fatal_check.h"
#include "render/sprite_sheet.h"

// Constructed in this order before main, destroyed in reverse after it.
ImageView screenView;
ImageView sheetView;
ImageView maskView;

void ImageView::release() {
    if (pixels != nullptr && ownsPixels) {
        delete[] pixels;
    }
    pixels = nullptr;
    width = 0;
    height = 0;
    pitch = 0;
    ownsPixels = false;
}

void ImageView::replaceColor(std::uint16_t from, std::uint16_t to) {
    for (std::int32_t row = 0; row < height; ++row) {
        check(inBounds(0, row), "replaceColor: pixel row outside the view");
        std::uint16_t* line = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (std::int32_t col = 0; col < width; ++col) {
            if (line[col] == from) {
                line[col] = to;
            }
        }
    }
}

void ImageView::fill(std::uint16_t color) {
    // A colour whose two bytes are equal (black, white) is a byte pattern,
    // which memset writes with the widest stores the machine has.
    const bool bytePattern = (color >> 8) == (color & 0xFF);
    for (std::int32_t row = 0; row < height; ++row) {
        check(inBounds(0, row), "fill: pixel row outside the view");
        std::uint16_t* line = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        if (bytePattern) {
            std::memset(line, color & 0xFF,
                        static_cast<std::size_t>(width) * sizeof(std::uint16_t));
            continue;
        }
        for (std::int32_t col = 0; col < width; ++col) {
            line[col] = color;
        }
    }
}

void bindView(ImageView& view, std::uint16_t* pixels, std::int32_t width, std::int32_t height,
              std::int32_t pitch) {
    view.release();
    view.pixels = pixels;
    view.width = width;
    view.height = height;
    view.pitch = pitch;
}

void bindSheet() {
    bindView(sheetView, spriteSheetPixels.data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH);
}

// The sheet's pitch equals its width, so it is walked as one run of pixels.
void buildMask() {
    const std::int64_t area = std::int64_t{sheetView.width} * sheetView.height;
    const auto n = static_cast<std::size_t>(area > 0 ? area : 0);
    maskView.release();
    maskView.width = sheetView.width;
    maskView.height = sheetView.height;
    maskView.pitch = sheetView.width;
    maskView.pixels = new std::uint16_t[n];
    maskView.ownsPixels = true;
    for (std::size_t i = 0; i < n; ++i) {
        maskView.pixels[i] = sheetView.pixels[i] == SHEET_KEY ? 0xFFFF : 0;
    }
    // From here on only the mask knows what is transparent.
    sheetView.replaceColor(SHEET_KEY, 0);
}
