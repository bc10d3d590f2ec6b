// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/game_replay.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/finished_game.h"
#include "app/frame.h"
#include "app/game_recorder.h"
#include "app/main_loop.h"
#include "app/replay_record.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/game_step.h"
#include "render/window_size.h"
#include "tests/support/event_feed.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_state.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> screen{};

FramePixels lockScreen() {
    return {screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH};
}

void presentNothing() {}

const FrameTarget TEST_FRAME{lockScreen, presentNothing};

// Frame lengths in ms, taken in turn: display rates, a frame in the same
// millisecond, stalls.
constexpr std::array<std::uint32_t, 6> FRAME_MS = {16, 17, 1, 0, 33, 250};

struct FinishedRecord {
    Bytes bytes;
    std::size_t lastPass = 0; // the session's pass on which the game ended
};

// What the game holds after a pass, besides its frame: the rules' state
// (the fake clock left out: a replay does not move it), the probe and the
// loop's count.
struct PassState {
    GameSnapshot game;
    std::int32_t fpsProbeStart = 0;
    std::int32_t fpsProbeFrames = 0;
    std::int32_t frameCount = 0;

    static PassState after(const LoopState& loop) {
        PassState s{GameSnapshot::capture(), ::fpsProbeStart, ::fpsProbeFrames, loop.frameCount};
        s.game.clockMs = 0;
        return s;
    }
    bool operator==(const PassState& o) const {
        return game == o.game && fpsProbeStart == o.fpsProbeStart &&
               fpsProbeFrames == o.fpsProbeFrames && frameCount == o.frameCount;
    }
};

// A visit as the web edition runs it, from the program's start: every pass
// recorded, three games played. Before the first frame F is pressed (the
// first game takes over a running probe, which reports in it) and N (a game
// that the first frame replaces). The first game runs out; N starts the
// second, in which F is pressed; R released starts the third in mid game, in
// a drain that also moves the old game's figure before it and the new one's
// after, and presses F again (ignored: the probe runs). The third game takes
// over the running probe, which reports in it, measures once more, and runs
// out.
// The session is played once, for all the tests: only a fresh program has
// its first frame to come.
class GameReplayTest : public ::testing::Test {
  protected:
    static std::vector<std::uint64_t> hashes; // every pass's frame
    static std::vector<std::string> captions;
    static std::vector<PassState> states;
    static std::vector<FinishedRecord> finished;
    static std::vector<std::string> fpsLines; // the session's probe reports

    static void SetUpTestSuite() {
        resetEventFeed();
        ASSERT_TRUE(initVideo()) << SDL_GetError();
        ASSERT_FALSE(sheetReady()) << "the session must start as a fresh program";
        fakeClockMs = 5000;
        gameRecorder.reserve();
        testing::internal::CaptureStdout();
        playSession();
        std::istringstream output(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(output, line);) {
            if (line.rfind("FPS = ", 0) == 0) {
                fpsLines.push_back(line);
            }
        }
    }

    static void TearDownTestSuite() {
        resetEventFeed();
        SDL_Quit();
    }

    void SetUp() override {
        ASSERT_EQ(finished.size(), 2u) << "the first and the third game ran out";
    }

    static void press(SDLKey key) { fedEvents.push_back(keyEvent(SDL_KEYDOWN, key)); }
    static void release(SDLKey key) { fedEvents.push_back(keyEvent(SDL_KEYUP, key)); }

    static void playSession() {
        constexpr std::array<SDLKey, 4> ARROWS = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
        LoopState loop;
        FinishedGameWatch watch;
        std::uint32_t walk = 1;
        std::size_t secondStart = 0;
        std::size_t thirdStart = 0;
        for (std::size_t pass = 0; finished.size() < 2 || pass < finished[1].lastPass + 20;
             ++pass) {
            ASSERT_LT(pass, 20000u) << "the games do not end";
            if (pass == 0) {
                press(SDLK_f);
                press(SDLK_n);
            } else if (pass == 300) {
                release(SDLK_f);
            }
            if (finished.size() == 1) {
                const std::size_t since = pass - finished[0].lastPass;
                if (since == 40) {
                    press(SDLK_n);
                    secondStart = pass;
                } else if (secondStart != 0 && pass == secondStart + 100) {
                    press(SDLK_f);
                } else if (thirdStart == 0 && secondStart != 0 && pass >= secondStart + 400 &&
                           lastDiceCount == START_DICE && idleTimer > 0) {
                    // While the idle timer runs at the new game's count: the
                    // third game takes it over.
                    press(SDLK_LEFT);
                    release(SDLK_r);
                    press(SDLK_UP);
                    press(SDLK_f);
                    thirdStart = pass;
                } else if (thirdStart != 0 && pass == thirdStart + 200) {
                    release(SDLK_f);
                } else if (thirdStart != 0 && pass == thirdStart + 300) {
                    press(SDLK_f);
                } else if (thirdStart != 0 && pass == thirdStart + 500) {
                    release(SDLK_f);
                }
            }
            if (pass % 3 == 0) {
                walk = walk * 1103515245u + 12345u;
                press(ARROWS[(walk >> 16) % 4]);
            }
            recordedLoopPass(loop, TEST_FRAME);
            hashes.push_back(frameHashOf(lockScreen()));
            captions.push_back(currentCaption());
            states.push_back(PassState::after(loop));
            if (watch.justFinished()) {
                finished.push_back({gameRecorder.finish(score, hashes.back()), pass});
            }
            fakeClockMs += FRAME_MS[pass % FRAME_MS.size()];
        }
    }

    static ReplayRecord decoded(const FinishedRecord& f) {
        ReplayRecord record;
        EXPECT_EQ(decodeRecord(f.bytes.data(), f.bytes.size(), record), RecordFault::None);
        return record;
    }
};

std::vector<std::uint64_t> GameReplayTest::hashes;
std::vector<std::string> GameReplayTest::captions;
std::vector<PassState> GameReplayTest::states;
std::vector<FinishedRecord> GameReplayTest::finished;
std::vector<std::string> GameReplayTest::fpsLines;

TEST_F(GameReplayTest, FinishedGamesReplayFrameForFrame) {
    const struct {
        const char* name;
        std::size_t game;
        std::string fpsLines; // the game's own, of the session's three
    } cases[] = {{"the first game", 0, "0"}, {"the third game", 1, "12"}};
    ASSERT_EQ(fpsLines.size(), 3u) << "one report in the first game, two in the third";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FinishedRecord& f = finished[c.game];
        ASSERT_FALSE(f.bytes.empty()) << "no record";
        const ReplayRecord record = decoded(f);
        const std::size_t passes = record.frameMs.size();
        ASSERT_GT(passes, 1000u);
        const std::size_t firstPass = f.lastPass + 1 - passes;

        const GameSnapshot before = GameSnapshot::capture();
        const ReplayCheck check = checkReplay(record);
        EXPECT_TRUE(check.whole && check.playsAsRecorded && check.endsTimeUp);
        EXPECT_EQ(check.score, record.score);
        EXPECT_EQ(GameSnapshot::capture(), before) << "the check leaves the game as it was";

        LoopState loop;
        startReplay(record, loop);
        testing::internal::CaptureStdout();
        std::size_t differing = 0;
        for (std::size_t k = 0; k < passes; ++k) {
            replayedLoopPass(loop, TEST_FRAME);
            const PassState now = PassState::after(loop);
            const PassState& then = states[firstPass + k];
            if (frameHashOf(lockScreen()) != hashes[firstPass + k] ||
                currentCaption() != captions[firstPass + k] || !(now == then)) {
                if (differing++ == 0) {
                    ADD_FAILURE() << "pass " << k << " of " << passes << " differs: \""
                                  << currentCaption() << "\", not \"" << captions[firstPass + k]
                                  << "\"; probe " << now.fpsProbeStart << " " << now.fpsProbeFrames
                                  << " " << now.frameCount << ", not " << then.fpsProbeStart << " "
                                  << then.fpsProbeFrames << " " << then.frameCount << "\n"
                                  << differences(then.game, now.game);
                }
            }
        }
        const std::string replayed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(differing, 0u);
        EXPECT_TRUE(replayPlayer.finished() && !replayPlayer.faulty);
        EXPECT_EQ(score, record.score);
        EXPECT_EQ(frameHashOf(lockScreen()), record.frameHash);
        EXPECT_EQ(currentCaption(), "Game Over - N for New Game");
        std::string expected;
        for (const char index : c.fpsLines) {
            expected += fpsLines[static_cast<std::size_t>(index - '0')] + "\n";
        }
        EXPECT_EQ(replayed, expected) << "the game's probe, and nothing else";
        replayPlayer.end();
    }
}

// Records with a valid checksum that this game did not make, each refused by
// the check, which leaves the game as it found it.
TEST_F(GameReplayTest, CheckRefusesRecordsTheGameDidNotMake) {
    const ReplayRecord real = decoded(finished[1]);
    ASSERT_TRUE(real.actions.size() > 2 && real.actions[0].pass == 0);
    std::size_t probe = 0;
    while (probe < real.actions.size() && !real.actions[probe].readsClock) {
        ++probe;
    }
    ASSERT_LT(probe, real.actions.size()) << "the third game's probe reads the clock";

    ReplayRecord cut = real;
    cut.frameMs.pop_back();
    while (cut.actions.back().pass >= static_cast<std::int32_t>(cut.frameMs.size())) {
        cut.actions.pop_back();
    }
    ReplayRecord longer = real;
    longer.frameMs.push_back(real.frameMs.back() + 16);
    ReplayRecord boasting = real;
    boasting.score += 1;
    ReplayRecord movingClock = real;
    movingClock.actions[0].readsClock = true;
    ReplayRecord unreadProbe = real;
    unreadProbe.actions[probe].readsClock = false;

    const struct {
        const char* name;
        ReplayRecord record;
        bool playsAsRecorded;
        bool endsTimeUp;
    } cases[] = {
        {"cut short by a pass", cut, true, false},
        {"a pass after the end", longer, true, false},
        {"another score claimed", boasting, true, true},
        {"a move that reads the clock", movingClock, false, false},
        {"a probe without its reading", unreadProbe, false, false},
    };
    const GameSnapshot before = GameSnapshot::capture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        ASSERT_TRUE(encodeRecord(c.record, bytes));
        ReplayRecord back;
        ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), back), RecordFault::None);
        const ReplayCheck check = checkReplay(back);
        EXPECT_FALSE(check.whole);
        EXPECT_EQ(check.playsAsRecorded, c.playsAsRecorded);
        EXPECT_EQ(check.endsTimeUp, c.endsTimeUp);
        EXPECT_EQ(GameSnapshot::capture(), before);
        EXPECT_FALSE(replayPlayer.playing());
    }
}

} // namespace
