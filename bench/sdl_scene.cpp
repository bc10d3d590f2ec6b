// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "bench/sdl_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "render/sprite_art.h"
#include "render/window_size.h"

namespace {

// Draws the same planned frame through SDL in two ways, from whole keyed sheets and from one
// run-encoded surface per sprite, and adds a bare memset and memcpy to compare them with. The
// constructors turn sheet pixels and plan into surfaces and rectangles, so that draw() only clears
// and copies. Each SDL scene frees its surfaces in its destructor, while its blit list merely
// points at them. A surface, key, conversion or blit that fails ends the program.
constexpr std::uint16_t RED_FIELD = 0xF800;

constexpr SheetPixels PRISTINE_SHEET = paintSpriteSheet();

// The sheet with the tint already applied to every opaque pixel. No tinted
// colour of the art happens to be the key, so transparency is unchanged.
SheetPixels tintedSheet() {
    SheetPixels sheet = PRISTINE_SHEET;
    for (std::uint16_t& p : sheet) {
        if (p != SHEET_KEY) {
            // Sets all five red bits and keeps green and blue: 0x07E0 becomes 0xFFE0.
            p = static_cast<std::uint16_t>(p | RED_FIELD);
        }
    }
    return sheet;
}

[[noreturn]] void sdlFailed(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    std::exit(1);
}

// A w x h rectangle of `pixels` (row length `pitch`) copied into a new surface.
SDL_Surface* surfaceFrom(const std::uint16_t* pixels, std::int32_t pitch, SheetRect r) {
    SDL_Surface* s = createRgb565Surface(r.w, r.h);
    for (std::int32_t y = 0; y < r.h; ++y) {
        // The surface's pitch is in bytes and may include padding, while the `pitch` parameter is
        // in pixels, so rows are copied one at a time with separate offsets.
        std::memcpy(static_cast<char*>(s->pixels) + y * s->pitch, pixels + (r.y + y) * pitch + r.x,
                    static_cast<std::size_t>(r.w) * sizeof(std::uint16_t));
    }
    return s;
}

SDL_Surface* keyedSurface(const SheetPixels& sheet, SheetRect r) {
    SDL_Surface* s = surfaceFrom(sheet.data(), SHEET_WIDTH, r);
    // The key comes after the pixel copy, because a surface with encoded runs needs a lock before
    // its pixels can be touched.
    if (SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, SHEET_KEY) != 0) {
        sdlFailed("SDL_SetColorKey");
    }
    return s;
}

// A keyed copy with its runs encoded for `screen`. SDL_SetColorKey alone
// leaves a surface on the slow per-pixel path here (about 3.5 times slower
// per sprite); a conversion with the RLE flag gives SDL its fast path.
SDL_Surface* encodedSurface(const SheetPixels& sheet, SheetRect r, SDL_Surface* screen) {
    SDL_Surface* keyed = keyedSurface(sheet, r);
    SDL_Surface* s = SDL_ConvertSurface(keyed, screen->format, SDL_SRCCOLORKEY | SDL_RLEACCEL);
    // The conversion returns a surface of its own, so the keyed one is done with whether or not it
    // succeeded.
    SDL_FreeSurface(keyed);
    if (s == nullptr) {
        sdlFailed("SDL_ConvertSurface");
    }
    return s;
}

SDL_Rect rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

// SDL_BlitSurface clips the destination rectangle in place, so each call gets a copy.
void blit(SDL_Surface* from, SDL_Rect* source, SDL_Surface* to, SDL_Rect place) {
    if (SDL_BlitSurface(from, source, to, &place) != 0) {
        sdlFailed("SDL_BlitSurface");
    }
}

} // namespace

SDL_Surface* createRgb565Surface(std::int32_t width, std::int32_t height) {
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (s == nullptr) {
        sdlFailed("SDL_CreateRGBSurface");
    }
    return s;
}

std::vector<std::uint16_t> packedPixels(const SDL_Surface* surface) {
    // Rows are packed without their padding, so surfaces of different pitch compare equal when
    // their pictures match. The surface must have 16-bit pixels.
    std::vector<std::uint16_t> out(static_cast<std::size_t>(surface->w) * surface->h);
    for (std::int32_t y = 0; y < surface->h; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * surface->w,
                    static_cast<const char*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(surface->w) * sizeof(std::uint16_t));
    }
    return out;
}

SdlSheetScene::SdlSheetScene(const std::vector<SpriteBlit>& plan)
    : screen_(createRgb565Surface(WINDOW_WIDTH, WINDOW_HEIGHT)),
      sheet_(keyedSurface(PRISTINE_SHEET, {0, 0, SHEET_WIDTH, SHEET_HEIGHT})),
      tintedSheet_(keyedSurface(tintedSheet(), {0, 0, SHEET_WIDTH, SHEET_HEIGHT})) {
    for (const SpriteBlit& b : plan) {
        const SheetRect& s = b.source;
        // The tint is settled here by the choice of sheet. The destination's size stays 0 because
        // SDL_BlitSurface reads only its position.
        blits_.push_back(
            {b.tinted ? tintedSheet_ : sheet_, rect(s.x, s.y, s.w, s.h), rect(b.x, b.y, 0, 0)});
    }
}

SdlSheetScene::~SdlSheetScene() {
    SDL_FreeSurface(tintedSheet_);
    SDL_FreeSurface(sheet_);
    SDL_FreeSurface(screen_);
}

void SdlSheetScene::draw() {
    SDL_FillRect(screen_, nullptr, 0);
    for (Blit& b : blits_) {
        blit(b.from, &b.source, screen_, b.place);
    }
}

SdlSpriteScene::SdlSpriteScene(const std::vector<SpriteBlit>& plan)
    : screen_(createRgb565Surface(WINDOW_WIDTH, WINDOW_HEIGHT)) {
    const SheetPixels tinted = tintedSheet();
    // Size is not part of the key: blits with the same corner and tint share the surface cut for
    // the first, so they must agree on width and height.
    std::map<std::tuple<std::int32_t, std::int32_t, bool>, SDL_Surface*> made;
    for (const SpriteBlit& b : plan) {
        // A new map entry starts as null, and assigning through the reference fills it for later
        // blits.
        SDL_Surface*& s = made[{b.source.x, b.source.y, b.tinted}];
        if (s == nullptr) {
            s = encodedSurface(b.tinted ? tinted : PRISTINE_SHEET, b.source, screen_);
            // Listed once per surface, however many blits use it, so that the destructor frees it
            // once.
            sprites_.push_back(s);
        }
        blits_.push_back({s, rect(b.x, b.y, 0, 0)});
    }
}

SdlSpriteScene::~SdlSpriteScene() {
    for (SDL_Surface* s : sprites_) {
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(screen_);
}

void SdlSpriteScene::draw() {
    std::memset(screen_->pixels, 0, static_cast<std::size_t>(screen_->pitch) * screen_->h);
    for (const Blit& b : blits_) {
        // A null source means the whole surface, which holds just this sprite.
        blit(b.from, nullptr, screen_, b.place);
    }
}

// source_ takes its length from screen_, so screen_ must be declared before it in the class.
FloorFrame::FloorFrame(std::int64_t pixels)
    : pixels_(pixels), screen_(static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT),
      source_(screen_.size(), 0x5555) {}

void FloorFrame::draw() {
    std::memset(screen_.data(), 0, screen_.size() * sizeof(std::uint16_t));
    const auto piece = static_cast<std::int64_t>(screen_.size());
    // Overlapping blits can store more pixels than the screen holds, so the copy starts again from
    // the top: with 68000 screen pixels, 150000 go as 68000, 68000 and 14000. A count of 0 copies
    // nothing.
    for (std::int64_t left = pixels_; left > 0; left -= piece) {
        const auto n = static_cast<std::size_t>(std::min(left, piece));
        std::memcpy(screen_.data(), source_.data(), n * sizeof(std::uint16_t));
    }
}
