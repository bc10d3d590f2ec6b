// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Records of real games, for the replay fuzz target's seeds: one visit
// played from the program's start through the loop and the recorder, as the
// web edition plays it, by a scripted player on a clock that steps as
// displays and stalls do. Its games:
//   - the visit's first game, which takes over a probe started before the
//     first frame and reports it; a move every third pass;
//   - one started by N, in which the probe starts, left in mid game by R
//     released between two moves (it has no record);
//   - the game R starts, from the middle of a drain: it takes the probe
//     over, reports it and measures again;
//   - one started by N, at a steady 144 Hz, a move every fourth pass.
// Each game whose time runs out is played back as the page checks a link, and
// written to DIR/game-N.bin (N from 0) with the hash of its last frame: the
// same bytes on every run. The probe's lines are not printed.
// Usage: replay_seeds DIR

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_step.h"
#include "app/main_loop.h"
#include "app/output.h"
#include "app/replay_pass.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "render/window_size.h"
#include "replay/loop_action.h"
#include "replay/loop_state.h"
#include "replay/record.h"
#include "replay/recorder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_actions.h"

namespace {

using Action = LoopAction;

constexpr std::array<Action, 4> MOVES = {Action::MoveUp, Action::MoveDown, Action::MoveLeft,
                                         Action::MoveRight};
// Frame lengths in ms, in turn: display rates, a frame in the same
// millisecond, stalls; and a 144 Hz display's.
constexpr std::array<std::uint32_t, 6> STEADY_MS = {16, 17, 1, 0, 33, 250};
constexpr std::uint32_t FAST_MS = 7;
constexpr std::int32_t FINISHED_GAMES = 3;

FramePixels noPixels() {
    return {};
}

void presentNothing() {}

const FrameTarget UNSEEN{noPixels, presentNothing, nullptr};

// Where the last frame of a game is drawn, for its hash.
std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> screen{};

FramePixels screenPixels() {
    return {screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH};
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && whole;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: replay_seeds DIR\n", stderr);
        return 2;
    }
    linesMuted = true;
    FakeClock clock{5000};
    ScriptedActions keys;
    Game game;
    LoopState loop;
    GameRecorder recorder(clock, keys, game, loop);
    recorder.reserve();
    // Before the first frame: a probe the first game takes over, and a new
    // game that the first frame's replaces.
    keys.pending = {Action::ProbeStart, Action::NewGame};
    // The games begun (the first frame's is 1), those whose time ran out, and
    // the passes since the one in play began or the last one ended.
    std::int32_t games = 0;
    std::int32_t finished = 0;
    std::int32_t since = 0;
    std::uint32_t walk = 1;
    for (std::int32_t pass = 0; finished < FINISHED_GAMES; ++pass, ++since) {
        const bool over = game.gameOver;
        if (pass == 0) {
            since = 0;
            ++games;
        } else if (over && since == 40) {
            keys.pending.push_back(Action::NewGame);
            since = 0;
            ++games;
        } else if (!over && games == 1 && since == 300) {
            keys.pending.push_back(Action::ProbeReport);
        } else if (!over && games == 2 && since == 100) {
            keys.pending.push_back(Action::ProbeStart);
        } else if (!over && games == 2 && since == 400) {
            keys.pending.insert(keys.pending.end(), {Action::MoveLeft, Action::NewGame,
                                                     Action::MoveUp, Action::ProbeStart});
            since = 0;
            ++games;
        } else if (!over && games == 3 && (since == 200 || since == 500)) {
            keys.pending.push_back(Action::ProbeReport);
        } else if (!over && games == 3 && since == 300) {
            keys.pending.push_back(Action::ProbeStart);
        }
        if (!over && since % (games == 4 ? 4 : 3) == 1) {
            walk = walk * 1103515245u + 12345u;
            keys.pending.push_back(MOVES[(walk >> 16) % MOVES.size()]);
        }
        runLoopPass(game, loop, UNSEEN, recorder, recorder);
        if (!over && game.gameOver) {
            drawFrameInto(screenPixels(), game);
            const std::vector<std::uint8_t>& record =
                recorder.finish(game.score, frameHashOf(screenPixels()));
            const std::string path =
                std::string(argv[1]) + "/game-" + std::to_string(finished) + ".bin";
            ReplayRecord played;
            if (record.empty() ||
                decodeRecord(record.data(), record.size(), played) != RecordFault::None ||
                !checkReplay(played).whole) {
                std::fprintf(stderr, "replay_seeds: game %d does not replay whole\n",
                             static_cast<int>(finished));
                return 1;
            }
            if (!write(path, record)) {
                std::fprintf(stderr, "replay_seeds: cannot write %s\n", path.c_str());
                return 1;
            }
            ++finished;
            since = 0;
        }
        clock.ms +=
            games == 4 ? FAST_MS : STEADY_MS[static_cast<std::size_t>(pass) % STEADY_MS.size()];
    }
    return 0;
}
