// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/replay_pass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/event_table.h"
#include "app/web/finished_game.h"
#include "app/frame.h"
#include "app/main_loop.h"
#include "app/video.h"
#include "dice/game.h"
#include "render/frame_pixels.h"
#include "render/window_size.h"
#include "replay/player.h"
#include "replay/record.h"
#include "replay/recorder.h"
#include "tests/support/event_feed.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> screen{};

FramePixels lockScreen() {
    return {screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH};
}

void presentNothing() {}

const FrameTarget TEST_FRAME{lockScreen, presentNothing, showWindowCaption};

// Frame lengths in ms, taken in turn: display rates, a frame in the same
// millisecond, stalls.
constexpr std::array<std::uint32_t, 6> FRAME_MS = {16, 17, 1, 0, 33, 250};

struct FinishedRecord {
    Bytes bytes;
    std::size_t lastPass = 0; // the session's pass on which the game ended
};

// What the program holds after a pass, besides its frame: the game, the
// probe and the loop's count.
struct PassState {
    Game game;
    std::int32_t fpsProbeStart = 0;
    std::int32_t fpsProbeFrames = 0;
    std::int32_t frameCount = 0;

    static PassState after(const Game& game, const LoopState& loop) {
        return {game, loop.fpsProbeStart, loop.fpsProbeFrames, loop.frameCount};
    }
    bool operator==(const PassState& o) const {
        return game == o.game && fpsProbeStart == o.fpsProbeStart &&
               fpsProbeFrames == o.fpsProbeFrames && frameCount == o.frameCount;
    }
};

ReplayRecord decoded(const Bytes& bytes) {
    ReplayRecord record;
    EXPECT_EQ(decodeRecord(bytes.data(), bytes.size(), record), RecordFault::None);
    return record;
}

// 64-bit FNV-1a over every pass's frame hash (little-endian) and caption
// (with its terminator): one number for a replay's every frame.
struct FramesDigest {
    std::uint64_t value = 0xCBF29CE484222325ULL;

    void add(std::uint64_t frameHash, const std::string& caption) {
        for (int i = 0; i < 8; ++i) {
            addByte(static_cast<std::uint8_t>(frameHash >> (8 * i)));
        }
        for (const char c : caption) {
            addByte(static_cast<std::uint8_t>(c));
        }
        addByte(0);
    }
    void addByte(std::uint8_t b) { value = (value ^ b) * 0x100000001B3ULL; }
};

// A visit as the web edition runs it, from the program's start: every pass
// recorded, three games played. Before the first frame F is pressed (the
// first game takes over a running probe, which reports in it) and N (a game
// that the first frame replaces). The first game runs out; N starts the
// second, in which F is pressed; R released starts the third in mid game, in
// a drain that also moves the old game's figure before it and the new one's
// after, and presses F again (ignored: the probe runs). The third game takes
// over the running probe, which reports in it, measures once more, and runs
// out. The session is played once, for all the tests.
class ReplayPassTest : public ::testing::Test {
  protected:
    static std::vector<std::uint64_t> hashes; // every pass's frame
    static std::vector<std::string> captions;
    static std::vector<PassState> states;
    static std::vector<FinishedRecord> finished;
    static std::vector<std::string> fpsLines; // the session's probe reports

    static void SetUpTestSuite() {
        resetEventFeed();
        ASSERT_TRUE(initVideo()) << SDL_GetError();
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
        FakeClock clock{5000};
        SdlActions keys;
        Game game;
        LoopState loop;
        GameRecorder recorder(clock, keys, game, loop);
        recorder.reserve();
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
                           game.lastDiceCount == START_DICE && game.idleTimer > 0) {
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
            runLoopPass(game, loop, TEST_FRAME, recorder, recorder);
            hashes.push_back(frameHashOf(lockScreen()));
            captions.push_back(currentCaption());
            states.push_back(PassState::after(game, loop));
            if (watch.justFinished(game)) {
                finished.push_back({recorder.finish(game.score, hashes.back()), pass});
            }
            clock.ms += FRAME_MS[pass % FRAME_MS.size()];
        }
    }
};

std::vector<std::uint64_t> ReplayPassTest::hashes;
std::vector<std::string> ReplayPassTest::captions;
std::vector<PassState> ReplayPassTest::states;
std::vector<FinishedRecord> ReplayPassTest::finished;
std::vector<std::string> ReplayPassTest::fpsLines;

TEST_F(ReplayPassTest, FinishedGamesReplayFrameForFrame) {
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
        const ReplayRecord record = decoded(f.bytes);
        const auto passes = static_cast<std::size_t>(record.passCount());
        ASSERT_GT(passes, 1000u);
        const std::size_t firstPass = f.lastPass + 1 - passes;

        const ReplayCheck check = checkReplay(record);
        EXPECT_TRUE(check.whole && check.playsAsRecorded && check.endsTimeUp);
        EXPECT_EQ(check.score, record.score);

        Game game;
        LoopState loop;
        ReplayPlayer player;
        player.begin(record, game, loop);
        testing::internal::CaptureStdout();
        std::size_t differing = 0;
        for (std::size_t k = 0; k < passes; ++k) {
            replayedLoopPass(game, loop, TEST_FRAME, player);
            const PassState now = PassState::after(game, loop);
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
        EXPECT_TRUE(player.finished() && !player.faulty());
        EXPECT_EQ(game.score, record.score);
        EXPECT_EQ(frameHashOf(lockScreen()), record.frameHash);
        EXPECT_EQ(currentCaption(), "Game Over - N for New Game");
        std::string expected;
        for (const char index : c.fpsLines) {
            expected += fpsLines[static_cast<std::size_t>(index - '0')] + "\n";
        }
        EXPECT_EQ(replayed, expected) << "the game's probe, and nothing else";
    }
}

// Records with a valid checksum that this game did not make, each refused by
// the check.
TEST_F(ReplayPassTest, CheckRefusesRecordsTheGameDidNotMake) {
    const ReplayRecord real = decoded(finished[1].bytes);
    ASSERT_GT(real.passCount(), 1000);

    // Everything of the last pass gone.
    ReplayRecord cut = real;
    cut.passEnds.pop_back();
    cut.readings.resize(static_cast<std::size_t>(cut.passEnds.back()));
    while (cut.actions.back().pass >= cut.passCount()) {
        cut.actions.pop_back();
    }
    ReplayRecord longer = real;
    longer.readings.push_back(real.readings.back() + 16);
    longer.passEnds.push_back(longer.passEnds.back() + 1);
    ReplayRecord boasting = real;
    boasting.score += 1;
    // Pass 500 with a reading more, and with one fewer.
    ReplayRecord extraReading = real;
    const std::int32_t end = real.passEnds[500];
    extraReading.readings.insert(extraReading.readings.begin() + end, real.readings[end - 1]);
    ReplayRecord missingReading = real;
    missingReading.readings.erase(missingReading.readings.begin() + end - 1);
    for (std::size_t p = 500; p < real.passEnds.size(); ++p) {
        ++extraReading.passEnds[p];
        --missingReading.passEnds[p];
    }

    const struct {
        const char* name;
        ReplayRecord record;
        bool playsAsRecorded;
        bool endsTimeUp;
    } cases[] = {
        {"cut short by a pass", cut, true, false},
        {"a pass after the end", longer, true, false},
        {"another score claimed", boasting, true, true},
        {"a pass with a reading more", extraReading, false, false},
        {"a pass with a reading fewer", missingReading, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        ASSERT_TRUE(encodeRecord(c.record, bytes));
        const ReplayCheck check = checkReplay(decoded(bytes));
        EXPECT_FALSE(check.whole);
        EXPECT_EQ(check.playsAsRecorded, c.playsAsRecorded);
        EXPECT_EQ(check.endsTimeUp, c.endsTimeUp);
    }
}

// Links made before version 2, by that version's game: each replays frame for
// frame as it did then. The digest of its frames and captions, and its probe
// lines, are what that game showed replaying it.
TEST_F(ReplayPassTest, LinksOfVersionOneReplayAsTheyDid) {
    const struct {
        const char* file;
        std::int32_t passes;
        std::uint64_t digest;
        const char* fpsLines;
    } cases[] = {
        {"first_game.bin", 714, 0x7210843e82318b8cULL, "FPS = 3.95517\n"},
        {"restarted_in_mid_game.bin", 713, 0x5d921b49917097fcULL, "FPS = 3.95132\nFPS = 3.94555\n"},
        {"probe_across_the_restart.bin", 714, 0x850581ecfdbab429ULL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(PIPSTORM_V1_LINKS_DIR) + "/" + c.file, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(bytes[0], 1);
        const ReplayRecord record = decoded(bytes);
        ASSERT_EQ(record.passCount(), c.passes);
        EXPECT_TRUE(checkReplay(record).whole);

        Game game;
        LoopState loop;
        ReplayPlayer player;
        player.begin(record, game, loop);
        FramesDigest digest;
        testing::internal::CaptureStdout();
        while (!player.finished()) {
            replayedLoopPass(game, loop, TEST_FRAME, player);
            digest.add(frameHashOf(lockScreen()), currentCaption());
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.fpsLines);
        EXPECT_FALSE(player.faulty());
        EXPECT_EQ(digest.value, c.digest);
        EXPECT_EQ(frameHashOf(lockScreen()), record.frameHash);
        EXPECT_EQ(game.score, record.score);
    }
}

} // namespace
