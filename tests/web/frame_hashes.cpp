// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Plays one fixed game through the real event table, game step and web
// drawing on a clock it sets itself, and prints the caption and hashes of the
// 16-bit screen and of its widened canvas pixels every 100 frames, besides
// the game's own output lines. Built natively and with Emscripten; the two
// outputs must be the same, line for line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <SDL.h>

#include "app/caption.h"
#include "app/event_table.h"
#include "app/frame_step.h"
#include "app/main_loop.h"
#include "app/owned_text.h"
#include "app/web/web_frame.h"
#include "dice/game.h"
#include "render/image_view.h"
#include "render/rgba_expand.h"
#include "render/window_size.h"
#include "tests/support/fake_clock.h"

namespace {

constexpr std::int32_t FRAMES = 8000;
constexpr std::int32_t REPORT_EVERY = 100;
// Frame lengths in ms, taken in turn: display rates, a frame in the same
// millisecond, stalls. About 53 ms on average, so a game lasts ~3400 frames.
constexpr std::array<std::uint32_t, 6> FRAME_MS = {16, 17, 1, 0, 33, 250};

std::array<std::uint32_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> canvas{};

// 64-bit FNV-1a over the bytes of `data`, read as the machine holds them.
template <typename T, std::size_t N> std::uint64_t hashOf(const std::array<T, N>& data) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < N * sizeof(T); ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001B3ULL;
    }
    return hash;
}

std::uint64_t screenHash() {
    std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> copy{};
    for (std::int32_t y = 0; y < screenView.height; ++y) {
        for (std::int32_t x = 0; x < screenView.width; ++x) {
            copy[static_cast<std::size_t>(y * WINDOW_WIDTH + x)] =
                screenView.pixels[static_cast<std::ptrdiff_t>(y) * screenView.pitch + x];
        }
    }
    return hashOf(copy);
}

// The program the tool plays: its game, loop and clock.
struct Program {
    Game game;
    LoopState loop;
    FakeClock clock{5000};

    void key(decltype(SDL_Event::type) type, SDLKey sym) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.keysym.sym = sym;
        perform(actionOf(event), game, loop, clock);
    }
};

// The keys of frame `i`: arrows from a fixed sequence of its own, and the
// probe, a new game by each key and the quit at fixed frames.
void playKeys(Program& program, std::int32_t i, std::uint32_t& walk) {
    constexpr std::array<SDLKey, 4> ARROWS = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    if (i % 3 == 0) {
        walk = walk * 1103515245u + 12345u;
        program.key(SDL_KEYDOWN, ARROWS[(walk >> 16) % 4]);
    }
    if (i == 100) {
        program.key(SDL_KEYDOWN, SDLK_f);
    } else if (i == 400) {
        program.key(SDL_KEYUP, SDLK_f);
    } else if (i == 5000) {
        program.key(SDL_KEYDOWN, SDLK_n);
    } else if (i == 6500) {
        program.key(SDL_KEYUP, SDLK_r);
    } else if (i == FRAMES - 1) {
        program.key(SDL_KEYUP, SDLK_ESCAPE);
    }
}

} // namespace

int main() {
    Program program;
    Game& game = program.game;
    LoopState& loop = program.loop;
    loop.loopStart = program.clock.nowMs();
    std::uint32_t walk = 1;
    for (std::int32_t i = 0; i < FRAMES; ++i) {
        playKeys(program, i, walk);
        stepWithSetUp(game, loop, program.clock);
        drawFrameInto(webScreenPixels(), game);
        expandToRgba(screenView, canvas.data(), WINDOW_WIDTH);
        ++loop.frameCount;
        if (i % REPORT_EVERY == 0 || loop.quitRequested) {
            OwnedText caption;
            buildCaption(caption, game);
            std::printf("frame %d dice %d score %d \"%s\" screen %016llx canvas %016llx\n",
                        static_cast<int>(i), static_cast<int>(game.diceCount),
                        static_cast<int>(game.score), caption.chars(),
                        static_cast<unsigned long long>(screenHash()),
                        static_cast<unsigned long long>(hashOf(canvas)));
            std::fflush(stdout);
        }
        program.clock.ms += FRAME_MS[static_cast<std::size_t>(i) % FRAME_MS.size()];
    }
    reportLoopRate(loop, program.clock);
    return 0;
}
