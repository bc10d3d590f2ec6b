// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A window onto 16-bit RGB565 pixels. Most views borrow them (the window
// surface, the built-in sheet); only the mask owns what it points at.
struct ImageView {
    std::uint16_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0; // in pixels, not bytes: every image here is 16-bit
    bool ownsPixels = false;

    ImageView() = default;
    ImageView(const ImageView&) = delete; // a copy would free the mask twice
    ImageView& operator=(const ImageView&) = delete;
    ~ImageView() { release(); }

    // Frees the pixels if the view owns them and sets every field back to zero.
    void release();

    // Inline: the pixel loops ask once per row.
    bool inBounds(std::int32_t x, std::int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    void replaceColor(std::uint16_t from, std::uint16_t to);
    void fill(std::uint16_t color);
};

extern ImageView screenView; // rebound to the window surface every frame
extern ImageView sheetView;  // the built-in sprite sheet once the first frame has bound it
extern ImageView maskView;   // 0xFFFF where the sheet is transparent

// Points a view at pixels it borrows (width x height, rows `pitch` pixels
// apart), first freeing any it owned.
void bindView(ImageView& view, std::uint16_t* pixels, std::int32_t width, std::int32_t height,
              std::int32_t pitch);
// Binds sheetView to the built-in sprite sheet, spriteSheetPixels.
void bindSheet();

// Builds maskView from sheetView (0xFFFF where the sheet holds SHEET_KEY, else
// 0), then turns the sheet's key pixels to 0. Once, after sheetView is bound.
void buildMask();
