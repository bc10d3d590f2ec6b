// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The sizes of replay records (make bench): three-minute games played
// through the web edition's loop and recorder by a scripted player, on a
// clock that reads as the page's does on displays of a few rates. Writes
// each game's record to DIR/NAME.bin, for bench/replay_links.mjs to turn into
// links, and prints one line a game: "replay NAME frames F moves M record B".
// Usage: replay_sizes DIR

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/web/finished_game.h"
#include "app/frame.h"
#include "app/main_loop.h"
#include "app/video.h"
#include "dice/clock.h"
#include "dice/game.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"
#include "replay/recorder.h"
#include "tests/support/scripted_actions.h"

namespace {

struct Profile {
    const char* name;
    double hz;        // the display's frame rate
    double msPerMove; // the player's mean time between arrow presses; 0 for none
};

// An idle game, ordinary play (a step or roll every 0.4 s or so) at the
// common display rates, and a busy player.
constexpr std::array<Profile, 5> PROFILES = {{
    {"idle-60hz", 60.0, 0.0},
    {"ordinary-60hz", 60.0, 400.0},
    {"ordinary-144hz", 144.0, 400.0},
    {"ordinary-240hz", 240.0, 400.0},
    {"busy-60hz", 60.0, 150.0},
}};

constexpr std::array<LoopAction, 4> MOVES = {LoopAction::MoveUp, LoopAction::MoveDown,
                                             LoopAction::MoveLeft, LoopAction::MoveRight};

// The page's clock: whole milliseconds of page time, as the game reads them.
struct PageClock final : Clock {
    std::int32_t ms = 0;
    std::int32_t nowMs() override { return ms; }
};

// The game's step and caption only: sizes do not depend on the pixels.
FramePixels noPixels() {
    return {};
}

void presentNothing() {}

const FrameTarget NO_DRAWING{noPixels, presentNothing, showWindowCaption};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::puts("usage: replay_sizes DIR");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1); // a caption to set, and no window
    if (!initVideo()) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    PageClock clock;
    ScriptedActions player; // the drain of the pass about to run
    Game game;
    LoopState loop;
    GameRecorder recorder(clock, player, game, loop);
    recorder.reserve();
    FinishedGameWatch watch;
    std::mt19937 pick(23);
    std::uniform_real_distribution<double> late(0.0, 0.5); // ms a frame's reading comes late
    double pageMs = 1000.25;
    for (const Profile& profile : PROFILES) {
        // The first game starts with the first frame, each other one by N.
        if (!loop.firstFrameDue) {
            player.pending.push_back(LoopAction::NewGame);
        }
        std::exponential_distribution<double> wait(profile.msPerMove > 0 ? 1.0 / profile.msPerMove
                                                                         : 1.0);
        double nextMoveMs = pageMs + wait(pick);
        std::int32_t frames = 0;
        std::int32_t moves = 0;
        const std::vector<std::uint8_t>* record = nullptr;
        while (record == nullptr) {
            pageMs += 1000.0 / profile.hz;
            clock.ms = static_cast<std::int32_t>(std::floor(pageMs + late(pick)));
            if (profile.msPerMove > 0 && pageMs >= nextMoveMs) {
                player.pending.push_back(MOVES[pick() % MOVES.size()]);
                nextMoveMs += wait(pick);
                ++moves;
            }
            runLoopPass(game, loop, NO_DRAWING, recorder, recorder);
            ++frames;
            if (watch.justFinished(game)) {
                record = &recorder.finish(game.score, 0);
            }
        }
        const std::string path = std::string(argv[1]) + "/" + profile.name + ".bin";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || record->empty() ||
            std::fwrite(record->data(), 1, record->size(), out) != record->size()) {
            std::printf("cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(out);
        std::printf("replay %s frames %d moves %d record %zu\n", profile.name,
                    static_cast<int>(frames), static_cast<int>(moves), record->size());
    }
    SDL_Quit();
    return 0;
}
