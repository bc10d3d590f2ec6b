// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Real records for the leaderboard's tests and benchmark: one three-minute
// game played through the web edition's loop and recorder, built with
// Emscripten for node so that rand is the page's, by a scripted player on a
// clock that starts at SEED (the game's seed reading) and steps as a display
// of HZ frames a second does. The player presses an arrow PRESSES times a
// second, in a fixed pseudo-random order. The record claims the score reached
// plus CLAIM_EXTRA. Writes the record's bytes to OUT and prints
// "score S passes P presses K".
// Usage: scripted_game OUT SEED HZ PRESSES [CLAIM_EXTRA]

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/frame.h"
#include "app/frame_step.h"
#include "app/main_loop.h"
#include "app/web/finished_game.h"
#include "app/web/web_frame.h"
#include "dice/game.h"
#include "dice/wrap_math.h"
#include "render/frame_pixels.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"
#include "replay/recorder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_actions.h"

namespace {

constexpr std::array<LoopAction, 4> MOVES = {LoopAction::MoveUp, LoopAction::MoveDown,
                                             LoopAction::MoveLeft, LoopAction::MoveRight};

// The game's step only; the last frame is drawn once, for its hash.
FramePixels noPixels() {
    return {};
}

void presentNothing() {}

const FrameTarget NO_DRAWING{noPixels, presentNothing, nullptr};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 5 || argc > 7) {
        std::puts("usage: scripted_game OUT SEED HZ PRESSES [CLAIM_EXTRA [LATE_EVERY]]");
        return 2;
    }
    const auto seedMs = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    const double hz = std::strtod(argv[3], nullptr);
    const double presses = std::strtod(argv[4], nullptr);
    const auto claimExtra =
        argc >= 6 ? static_cast<std::int32_t>(std::strtol(argv[5], nullptr, 10)) : 0;
    // Every LATE_EVERY-th frame comes LATE_MS late, as a busy browser's does,
    // and the next one on time: a long step, then a short one.
    const long lateEvery = argc == 7 ? std::strtol(argv[6], nullptr, 10) : 0;
    constexpr double LATE_MS = 14.0;
    if (hz <= 0.0 || presses < 0.0 || lateEvery < 0) {
        std::puts("scripted_game: HZ must be above 0, PRESSES and LATE_EVERY at least 0");
        return 2;
    }
    FakeClock clock;
    ScriptedActions player; // the drain of the pass about to run
    Game game;
    LoopState loop;
    GameRecorder recorder(clock, player, game, loop);
    recorder.reserve();
    FinishedGameWatch watch;
    std::uint32_t walk = static_cast<std::uint32_t>(seedMs);
    // The visit's first frame reads the clock for lastTick and starts the
    // game, whose seed reading is then seedMs itself.
    double pageMs = 0.0;
    double nextPressMs = presses > 0.0 ? 1000.0 / presses : HUGE_VAL;
    std::int32_t passes = 0;
    std::int32_t pressed = 0;
    const std::vector<std::uint8_t>* record = nullptr;
    while (record == nullptr) {
        const bool late = lateEvery > 0 && passes % lateEvery == lateEvery - 1;
        const double frameMs = late ? pageMs + LATE_MS : pageMs;
        clock.ms = static_cast<std::uint32_t>(
            wrapAdd(seedMs, static_cast<std::int32_t>(std::floor(frameMs))));
        while (pageMs >= nextPressMs) {
            walk = walk * 1103515245u + 12345u;
            player.pending.push_back(MOVES[(walk >> 16) % MOVES.size()]);
            nextPressMs += 1000.0 / presses;
            ++pressed;
        }
        runLoopPass(game, loop, NO_DRAWING, recorder, recorder);
        ++passes;
        if (watch.justFinished(game)) {
            drawFrameInto(webScreenPixels(), game);
            record =
                &recorder.finish(wrapAdd(game.score, claimExtra), frameHashOf(webScreenPixels()));
        }
        pageMs += 1000.0 / hz;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || record->empty() ||
        std::fwrite(record->data(), 1, record->size(), out) != record->size()) {
        std::printf("cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(out);
    std::printf("score %d passes %d presses %d\n", static_cast<int>(game.score),
                static_cast<int>(passes), static_cast<int>(pressed));
    return 0;
}
