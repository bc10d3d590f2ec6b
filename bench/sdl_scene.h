// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "render/blit.h"

// The game's frame drawn the way a user of SDL 1.2 would draw it, to measure
// our blitter against. Each owns its 16-bit RGB565 software screen of the
// window's size; the blits come from a plan, so no scene logic is timed here.

// A 16-bit RGB565 software surface, as the game's window.
SDL_Surface* createRgb565Surface(std::int32_t width, std::int32_t height);

// A surface's pixels row after row, without the padding of its pitch.
std::vector<std::uint16_t> packedPixels(const SDL_Surface* surface);

// SDL's usual way: the sheet as one colour-keyed surface with RLE asked for,
// tinted sprites from a copy of the sheet tinted in advance, the screen
// cleared with SDL_FillRect and one SDL_BlitSurface per sprite.
class SdlSheetScene {
  public:
    explicit SdlSheetScene(const std::vector<SpriteBlit>& plan);
    SdlSheetScene(const SdlSheetScene&) = delete;
    SdlSheetScene& operator=(const SdlSheetScene&) = delete;
    ~SdlSheetScene();

    void draw();
    const SDL_Surface* screen() const { return screen_; }

  private:
    struct Blit {
        SDL_Surface* from;
        SDL_Rect source;
        SDL_Rect place;
    };
    SDL_Surface* screen_;
    SDL_Surface* sheet_;
    SDL_Surface* tintedSheet_;
    std::vector<Blit> blits_;
};

// SDL's fastest way: one colour-keyed RLE surface per sprite, plain and
// tinted, converted once for the screen they are drawn to, each
// blitted whole, the screen cleared with memset.
class SdlSpriteScene {
  public:
    explicit SdlSpriteScene(const std::vector<SpriteBlit>& plan);
    SdlSpriteScene(const SdlSpriteScene&) = delete;
    SdlSpriteScene& operator=(const SdlSpriteScene&) = delete;
    ~SdlSpriteScene();

    void draw();
    const SDL_Surface* screen() const { return screen_; }

  private:
    struct Blit {
        SDL_Surface* from;
        SDL_Rect place;
    };
    SDL_Surface* screen_;
    std::vector<SDL_Surface*> sprites_;
    std::vector<Blit> blits_;
};

// What the machine allows: clear the screen with memset and memcpy as many
// pixels as the scene stores, in screen-sized pieces.
class FloorFrame {
  public:
    explicit FloorFrame(std::int64_t pixels);
    void draw();

  private:
    std::int64_t pixels_;
    std::vector<std::uint16_t> screen_;
    std::vector<std::uint16_t> source_;
};
