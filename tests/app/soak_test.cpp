// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/desktop_loop.h"
#include "app/video.h"
#include "dice/board.h"
#include "dice/wrap_math.h"
#include "tests/support/board_checks.h"
#include "tests/support/caption_reader.h"
#include "tests/support/event_feed.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

constexpr std::int32_t GAMES = 220;
// Half an hour before the signed reading of the ticks turns negative: the
// first few games run below 2^31 ms, one crosses it, the rest run beyond.
constexpr std::uint32_t START_CLOCK_MS = 0x80000000u - 1800000u;

// Gaps between two frames around the points where a 16.16 product of
// milliseconds overflows, where a game's time runs out, and far beyond.
constexpr std::array<std::uint32_t, 12> LONG_GAPS_MS = {
    32767, 32768, 32769, 65535, 65536, 65537, 100000, 179999, 180000, 180001, 250000, 3600000};

constexpr std::array<SDLKey, 4> ARROWS = {SDLK_UP, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT};
// Keys the game ignores on both edges.
constexpr std::array<SDLKey, 5> OTHER_KEYS = {SDLK_SPACE, SDLK_q, SDLK_a, SDLK_RETURN, SDLK_LSHIFT};

bool isArrow(SDLKey key) {
    for (const SDLKey arrow : ARROWS) {
        if (key == arrow) {
            return true;
        }
    }
    return false;
}

// The game as it stood before the event was handled.
struct EventStart {
    SDL_Event event{};
    Game game;
    bool timeUp = false;
};

// Random play through the real main loop: the event feed's hooks plan the
// events of every drain, set the clock for every frame, and check every event
// and every frame afterwards. Each game ends either by N or R in mid-game or
// by its time running out, followed by a while on the game-over caption.
class Soak {
  public:
    // What the run did, for its report and for the checks that it did enough.
    struct Figures {
        std::int64_t frames = 0;
        std::int64_t events = 0;
        std::int64_t arrowPresses = 0;
        std::int64_t movesThatChanged = 0;
        std::int64_t probes = 0;
        std::int64_t windowCloses = 0;
        std::int64_t escapes = 0;
        std::int64_t framesInOneMs = 0;
        std::int64_t longGaps = 0;
        std::int64_t framesBeyond2To31 = 0;
        std::int64_t largestDrain = 0;
        std::int32_t gamesStarted = 0;
        std::int32_t gamesToTheEnd = 0;
        std::int32_t gamesRestartedMidway = 0;
        std::int32_t gamesAcross2To31 = 0;
        std::int32_t loopRuns = 0;
    };

    explicit Soak(std::uint32_t seed) : random_(seed) {}

    void run();
    const Figures& figures() const { return figures_; }

  private:
    void onPoll();
    void onDrainEnd();
    void checkEvent(const EventStart& start);
    void checkFrame();
    void planDrain();
    void planGame();
    void feedKeyboard();
    void feed(const SDL_Event& event);
    void press(SDLKey key);
    void release(SDLKey key);
    void fail(const std::string& why);

    bool chance(std::uint32_t oneIn) { return random_() % oneIn == 0; }
    std::uint32_t between(std::uint32_t lo, std::uint32_t hi) {
        return lo + random_() % (hi - lo + 1);
    }

    std::mt19937 random_;
    Figures figures_;
    // The program the soak plays: its first frame starts the first game.
    Game game_;
    LoopState loop_;
    FakeClock clock_{START_CLOCK_MS};
    bool failed_ = false;
    bool finished_ = false; // the last game has ended and the quit is fed

    // The drain in progress and the event the current poll serves.
    bool drainPlanned_ = false;
    bool frameDue_ = false;
    bool inspecting_ = false;
    EventStart servedStart_;
    std::int64_t drainEvents_ = 0;

    // Keyboard and probe.
    std::set<SDLKey> held_;
    std::int32_t probeDrainsLeft_ = -1; // drains until F is released; -1: not pressed
    std::int32_t escapeDrainsLeft_ = -1;
    std::int32_t restartReleaseDrainsLeft_ = -1; // drains until N or R goes up
    SDLKey restartKey_ = SDLK_n;

    // The game in progress, as the frames have shown it.
    bool newGameStarted_ = true; // the first frame starts one, or a fed N or R did
    bool restartFed_ = false;
    std::int32_t restartAfterMs_ = -1; // mid-game restart this long after the start; -1: none
    std::int32_t lingerFrames_ = 0;    // game-over frames to show before the restart
    bool longGapPlanned_ = false;
    std::int32_t longGapAfterMs_ = 0;
    std::int32_t lastScore_ = 0;
    std::int32_t lastSecondsLeft_ = 181;
    bool wasTimeUp_ = false;
    std::int32_t diceAtTimeUp_ = 0;
    bool startedBelow2To31_ = false;
};

void Soak::run() {
    beforePoll = [this] { onPoll(); };
    drainEnded = [this] { onDrainEnd(); };
    while (!finished_ && !failed_) {
        runMainLoop(game_, loop_, clock_);
        ++figures_.loopRuns;
        // The frame after the quit was the run's last: check it here.
        checkFrame();
        frameDue_ = false;
        drainPlanned_ = false;
        // The game program runs the loop once; the next run stands for a new
        // start, so an F held at the quit is forgotten with its frame count.
        if (probeDrainsLeft_ >= 0) {
            held_.erase(SDLK_f);
            probeDrainsLeft_ = -1;
        }
        loop_.fpsProbeStart = -1;
        loop_.fpsProbeFrames = -1;
    }
    resetEventFeed();
}

void Soak::fail(const std::string& why) {
    if (failed_) {
        return;
    }
    ADD_FAILURE() << why << " (frame " << figures_.frames << ", game " << figures_.gamesStarted
                  << ", clock " << clock_.ms << ")";
    failed_ = true;
    fedEvents.push_back(quitEvent()); // end the run after this drain's frame
}

void Soak::onPoll() {
    if (inspecting_) {
        checkEvent(servedStart_);
        inspecting_ = false;
    }
    if (!drainPlanned_) {
        if (frameDue_) {
            checkFrame();
            frameDue_ = false;
        }
        planDrain();
        drainPlanned_ = true;
        drainEvents_ = 0;
    }
    if (!fedEvents.empty()) {
        servedStart_ = EventStart{fedEvents.front(), game_, isTimeUp(game_)};
        inspecting_ = true;
        ++figures_.events;
        ++drainEvents_;
    }
}

// The clock for the frame that follows: mostly 16 ms steps, with frames in
// the same millisecond, 1 ms steps, pauses of up to a second and of several
// seconds, and now and then a long gap.
void Soak::onDrainEnd() {
    if (drainEvents_ > figures_.largestDrain) {
        figures_.largestDrain = drainEvents_;
    }
    frameDue_ = true;
    drainPlanned_ = false;
    std::uint32_t stepMs = 16;
    const std::uint32_t roll = between(0, 999);
    const std::int32_t sinceStartMs =
        wrapSub(static_cast<std::int32_t>(clock_.ms), game_.gameStart);
    if (longGapPlanned_ && sinceStartMs >= longGapAfterMs_) {
        stepMs = LONG_GAPS_MS[between(0, LONG_GAPS_MS.size() - 1)];
        longGapPlanned_ = false;
        ++figures_.longGaps;
    } else if (roll < 120) {
        stepMs = 0;
    } else if (roll < 200) {
        stepMs = 1;
    } else if (roll < 780) {
        stepMs = 16;
    } else if (roll < 975) {
        stepMs = between(17, 999);
    } else {
        stepMs = between(1000, 9999);
    }
    if (stepMs == 0) {
        ++figures_.framesInOneMs;
    }
    clock_.ms += stepMs;
}

void Soak::checkEvent(const EventStart& start) {
    const SDL_Event& e = start.event;
    const bool isPress = e.type == SDL_KEYDOWN;
    const SDLKey key = e.key.keysym.sym;
    const bool restarts = (isPress && key == SDLK_n) || (e.type == SDL_KEYUP && key == SDLK_r);
    if (restarts) {
        if (game_.diceCount != START_DICE || game_.score != 0) {
            fail("a restart did not deal a fresh board");
        }
        return;
    }
    const Game& before = start.game;
    const Point step = game_.playerCell - before.playerCell;
    const bool moved = gridSlots(game_) != gridSlots(before) || step != Point{0, 0};
    if (isPress && isArrow(key)) {
        ++figures_.arrowPresses;
        figures_.movesThatChanged += moved ? 1 : 0;
        if (std::abs(step.x) + std::abs(step.y) > 1 || game_.diceCount != before.diceCount) {
            fail("an arrow press moved the figure more than a cell, or added or removed dice");
        }
        if (start.timeUp && moved) {
            fail("an arrow press moved something after the time was up");
        }
        if (game_.score < before.score) {
            fail("a move lowered the score");
        }
        return;
    }
    const Game after = game_;
    if (after != before) {
        fail("an event that is no move changed the game:\n" + differences(before, after));
    }
}

void Soak::checkFrame() {
    ++figures_.frames;
    if (clock_.ms >= 0x80000000u) {
        ++figures_.framesBeyond2To31;
    }
    const ::testing::AssertionResult sound = boardIsSound(game_);
    if (!sound) {
        fail(std::string("board unsound: ") + sound.message());
        return;
    }
    const std::string text = currentCaption();
    const Caption caption = readCaption(text);
    if (!caption.isPlausible()) {
        fail("caption \"" + text + "\"");
        return;
    }
    if (caption.secondsLeft() >= 0 && caption.score != game_.score) {
        fail("caption \"" + text + "\" shows another score than " + std::to_string(game_.score));
    }
    if (isTimeUp(game_) && caption.secondsLeft() >= 0) {
        fail("time up, but the caption is \"" + text + "\"");
    }

    if (newGameStarted_) {
        newGameStarted_ = false;
        restartFed_ = false;
        ++figures_.gamesStarted;
        lastScore_ = 0;
        lastSecondsLeft_ = 181;
        wasTimeUp_ = false;
        startedBelow2To31_ = static_cast<std::uint32_t>(game_.gameStart) < 0x80000000u;
        planGame();
    }
    if (game_.score < lastScore_) {
        fail("the score fell from " + std::to_string(lastScore_) + " to " +
             std::to_string(game_.score));
    }
    if (caption.secondsLeft() > lastSecondsLeft_ ||
        (lastSecondsLeft_ == -1 && caption.secondsLeft() != -1)) {
        fail("the time left went up to \"" + text + "\"");
    }
    if (wasTimeUp_ && game_.diceCount > diceAtTimeUp_) {
        fail("a die rose after the time was up");
    }
    if (!wasTimeUp_ && isTimeUp(game_)) {
        diceAtTimeUp_ = game_.diceCount;
        ++figures_.gamesToTheEnd;
    }
    if (startedBelow2To31_ && clock_.ms >= 0x80000000u) {
        ++figures_.gamesAcross2To31;
        startedBelow2To31_ = false;
    }
    wasTimeUp_ = isTimeUp(game_);
    if (wasTimeUp_ && lingerFrames_ > 0) {
        --lingerFrames_;
    }
    lastScore_ = game_.score;
    lastSecondsLeft_ = caption.secondsLeft();
}

// A third of the games are restarted in mid-game; the rest run out of time
// and then show the game-over caption for a while. Half of them get one long
// gap somewhere.
void Soak::planGame() {
    restartAfterMs_ = chance(3) ? static_cast<std::int32_t>(between(1, GAME_LENGTH_MS - 1)) : -1;
    lingerFrames_ = static_cast<std::int32_t>(between(1, 60));
    longGapPlanned_ = chance(2);
    longGapAfterMs_ = static_cast<std::int32_t>(between(0, GAME_LENGTH_MS));
}

void Soak::feed(const SDL_Event& event) {
    fedEvents.push_back(event);
}

void Soak::press(SDLKey key) {
    held_.insert(key);
    SDL_Event e = keyEvent(SDL_KEYDOWN, key, chance(10) ? KMOD_LSHIFT : KMOD_NONE);
    feed(e);
}

void Soak::release(SDLKey key) {
    held_.erase(key);
    feed(keyEvent(SDL_KEYUP, key));
}

// Random presses and releases of the arrows and of keys the game ignores, with
// no key pressed twice without a release between (the game leaves key repeat
// off), and other events a window gets.
void Soak::feedKeyboard() {
    const std::uint32_t roll = between(0, 99);
    if (roll < 6) {
        SDL_Event other{};
        other.type = roll < 3 ? SDL_MOUSEMOTION : roll < 5 ? SDL_ACTIVEEVENT : SDL_VIDEOEXPOSE;
        feed(other);
        return;
    }
    const SDLKey key =
        roll < 12 ? OTHER_KEYS[between(0, OTHER_KEYS.size() - 1)] : ARROWS[between(0, 3)];
    if (held_.count(key) != 0) {
        release(key);
    } else {
        press(key);
    }
}

void Soak::planDrain() {
    if (failed_ || finished_) {
        return;
    }
    // The restart that ends this game: by N (acts on its press) or R (on its
    // release, possibly some drains later).
    const std::int32_t sinceStartMs = wrapSub(game_.gameNow, game_.gameStart);
    const bool restartDue = (restartAfterMs_ >= 0 && sinceStartMs >= restartAfterMs_) ||
                            (isTimeUp(game_) && lingerFrames_ == 0);
    if (restartDue && !restartFed_ && restartReleaseDrainsLeft_ < 0) {
        if (figures_.gamesStarted >= GAMES) {
            feed(quitEvent());
            finished_ = true;
            return;
        }
        if (!isTimeUp(game_)) {
            ++figures_.gamesRestartedMidway;
        }
        restartKey_ = chance(2) ? SDLK_n : SDLK_r;
        press(restartKey_);
        if (restartKey_ == SDLK_n) {
            restartFed_ = true;
            newGameStarted_ = true;
        }
        restartReleaseDrainsLeft_ = static_cast<std::int32_t>(between(0, 5));
    }

    std::uint32_t count = 0;
    const std::uint32_t roll = between(0, 999);
    if (roll < 550) {
        count = 0;
    } else if (roll < 900) {
        count = 1;
    } else if (roll < 990) {
        count = between(2, 4);
    } else if (roll < 999) {
        count = between(5, 20);
    } else {
        count = between(130, 400); // more than SDL 1.2 could queue
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        feedKeyboard();
    }

    if (restartReleaseDrainsLeft_ == 0) {
        release(restartKey_);
        if (restartKey_ == SDLK_r) {
            restartFed_ = true;
            newGameStarted_ = true;
        }
    }
    if (restartReleaseDrainsLeft_ >= 0) {
        --restartReleaseDrainsLeft_;
    }

    if (probeDrainsLeft_ < 0 && chance(150)) {
        press(SDLK_f);
        probeDrainsLeft_ = static_cast<std::int32_t>(between(0, 40));
    }
    if (probeDrainsLeft_ == 0) {
        release(SDLK_f);
        ++figures_.probes;
    }
    if (probeDrainsLeft_ >= 0) {
        --probeDrainsLeft_;
    }

    if (escapeDrainsLeft_ < 0 && chance(4000)) {
        press(SDLK_ESCAPE);
        escapeDrainsLeft_ = static_cast<std::int32_t>(between(0, 10));
    }
    if (escapeDrainsLeft_ == 0) {
        release(SDLK_ESCAPE);
        ++figures_.escapes;
    }
    if (escapeDrainsLeft_ >= 0) {
        --escapeDrainsLeft_;
    }
    if (chance(4000)) {
        feed(quitEvent());
        ++figures_.windowCloses;
    }
}

class SoakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEventFeed();
        ASSERT_TRUE(initVideo()) << SDL_GetError();
    }
    void TearDown() override {
        resetEventFeed();
        SDL_Quit();
    }
};

TEST_F(SoakTest, RandomPlayThroughTheMainLoopKeepsEveryFrameSound) {
    Soak soak(20250612);
    testing::internal::CaptureStdout();
    soak.run();
    const std::string out = testing::internal::GetCapturedStdout();
    const Soak::Figures& f = soak.figures();

    // Every F press and release gave its line, every run its "fps=" line.
    std::istringstream lines(out);
    std::string line;
    std::int64_t probeLines = 0;
    std::int64_t rateLines = 0;
    while (std::getline(lines, line)) {
        const bool probe = line.rfind("FPS = ", 0) == 0;
        const bool rate = line.rfind("fps=", 0) == 0;
        ASSERT_TRUE(probe || rate) << line;
        const std::string number = line.substr(probe ? 6 : 4);
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        EXPECT_TRUE(!number.empty() && *end == '\0' && !(value < 0)) << line;
        probeLines += probe ? 1 : 0;
        rateLines += rate ? 1 : 0;
    }
    EXPECT_EQ(probeLines, f.probes);
    EXPECT_EQ(rateLines, f.loopRuns);

    std::cout << "soak: " << f.gamesStarted << " games (" << f.gamesToTheEnd
              << " to the end of their time, " << f.gamesRestartedMidway << " restarted midway), "
              << f.frames << " frames, " << f.events << " events, " << f.arrowPresses
              << " arrow presses of which " << f.movesThatChanged << " moved something, "
              << f.probes << " probes, " << f.windowCloses << " window closes, " << f.escapes
              << " escapes, " << f.loopRuns << " loop runs, " << f.framesInOneMs
              << " frames in an already used millisecond, " << f.longGaps
              << " gaps of 32767 ms or more, " << f.framesBeyond2To31
              << " frames beyond 2^31 ms, largest drain " << f.largestDrain << " events\n";

    // Enough of everything that the run proves something.
    EXPECT_GE(f.gamesStarted, 200);
    EXPECT_GT(f.gamesToTheEnd, 50);
    EXPECT_GT(f.gamesRestartedMidway, 20);
    EXPECT_GT(f.movesThatChanged, 10000);
    EXPECT_GT(f.windowCloses + f.escapes, 10);
    EXPECT_GT(f.longGaps, 50);
    EXPECT_EQ(f.gamesAcross2To31, 1);
    EXPECT_GT(f.framesBeyond2To31, f.frames / 2);
    EXPECT_GT(f.largestDrain, 128);
}

} // namespace
