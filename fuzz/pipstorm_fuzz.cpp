// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The whole game without SDL under libFuzzer: each input is a run of the
// program from its start, as a little text of actions, one per character.
//
//   N        a new game (the N and R keys)
//   ^ v < >  the moves Up, Down, Left and Right (the arrow keys)
//   m<k>     a move with the direction code k % 256; codes other than 2 to 5 move nothing
//   +<ms>    the clock steps on by ms; the 32-bit clock wraps, so +4294967295 is
//            one millisecond back and +4294967296 no step at all
//   f        a frame drawn into a 340 x 200 view whose pitch is 340 pixels
//   p<k>     a frame drawn into a 340 x 200 view whose pitch is 340 + k % 64
//   s        a frame that draws nothing, as when the surface cannot be locked
//
// A number is a run of up to 11 decimal digits; none is 0, and digits beyond
// the eleventh stand alone and do nothing. '#' skips to the end of its line, for
// notes in seeds; every other byte, spaces and newlines too, does nothing. The
// clock starts at 0 and nothing is bound, as in a fresh program: the first
// frame binds the sheet, builds the mask and starts the first game, and any
// action before it is a key pressed before the first frame.
//
// After every action the board's invariants must hold and the score must not
// have fallen within the game. A move adds or removes no die and takes the
// figure one step at most; a code that is no direction changes nothing. A
// frame is checked for:
// - its caption: one of the two texts, and while the game's clock can be
//   trusted (below) exactly the score and the time left that the clock gives;
// - dice that leave the board only by sinking, and rises and sinks that end
//   only once their time on the game clock has passed;
// - a finished game that stays finished: once the time is up after a frame it
//   stays up, the clock held 1 ms past the end, and nothing of the game changes
//   until a new game;
// - pixels: a padded view keeps its padding, and shows what a plain one shows.
//
// Trusting the clock: the game reads a 32-bit clock once a frame and keeps its
// times as 32-bit differences, which cannot tell 2^31 ms or more ahead from
// less behind. When a frame comes 2^31 ms or more after the start of a game
// that no frame has yet seen end (one long step, or many without a frame),
// the game has left what its clock can say: it may read as not yet begun, and
// a die as started in the future or long ago. For the rest of that game the
// caption need only be well formed, with any 32-bit numbers, and rises and
// sinks may end at any time; the other checks still hold. A game whose end a
// frame has seen is another matter: it must stay finished however far the
// clock runs on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/caption.h"
#include "app/frame_step.h"
#include "app/owned_text.h"
#include "dice/board.h"
#include "dice/die.h"
#include "dice/direction.h"
#include "dice/moves.h"
#include "dice/wrap_math.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"
#include "render/window_size.h"
#include "tests/support/board_invariants.h"
#include "tests/support/caption_reader.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"
#include "tests/support/render_views.h"

namespace {

constexpr std::int32_t PITCH_CHOICES = 64;
// What a view holds before a frame: two equal bytes, so memset writes it.
constexpr std::uint8_t MARK_BYTE = 0xA5;
constexpr std::uint16_t PADDING_MARK = 0xA5A5;
constexpr std::int32_t NOT_DRAWN = 0; // the pitch of a frame that draws nothing
constexpr std::size_t MAX_DIGITS = 11;
constexpr std::uint64_t CLOCK_LIMIT_MS = std::uint64_t{1} << 31; // what a signed difference holds

// Where: the offset in the input of the action that broke a check.
[[noreturn]] void fail(std::size_t where, const std::string& what) {
    std::fprintf(stderr, "pipstorm_fuzz: at byte %zu of the input: %s\n", where, what.c_str());
    std::abort();
}

// Back to the views of a program that has just started; each run has a
// fresh game, loop and clock of its own.
void resetProgram() {
    resetViews();
    spriteSheetPixels = PRISTINE_SHEET; // as built in: the first frame's buildMask clears its key
}

// What a finished game must keep until the next new game: all of it but the
// frame timers, which the frame after the end may still settle (a die
// spawned by the last frame restarts the idle count).
Game finishedGame(const Game& game) {
    Game s = game;
    s.lastTick = 0;
    s.idleTimer = 0;
    s.lastDiceCount = 0;
    s.spawnTimer = 0;
    return s;
}

class Run {
  public:
    Run(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    void play() {
        while (pos_ < size_) {
            action_ = pos_;
            const std::uint8_t op = data_[pos_++];
            const std::int32_t scoreBefore = game_.score;
            bool restarts = false;
            switch (op) {
            case 'N':
                newGame(game_, clock_);
                startOfGame();
                restarts = true;
                break;
            case '^':
                move(DirUp);
                break;
            case 'v':
                move(DirDown);
                break;
            case '<':
                move(DirLeft);
                break;
            case '>':
                move(DirRight);
                break;
            case 'm':
                move(static_cast<Direction>(number() % 256));
                break;
            case '+':
                stepClock(number());
                break;
            case 'f':
                restarts = frame(WINDOW_WIDTH);
                break;
            case 'p':
                restarts =
                    frame(WINDOW_WIDTH + static_cast<std::int32_t>(number() % PITCH_CHOICES));
                break;
            case 's':
                restarts = frame(NOT_DRAWN);
                break;
            case '#':
                while (pos_ < size_ && data_[pos_] != '\n') {
                    ++pos_;
                }
                break;
            default:
                break;
            }
            checkAfterAction(scoreBefore, restarts);
        }
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t action_ = 0; // where the action in hand starts

    std::uint64_t clockMs_ = 0;     // the clock without wrapping, from the program's start
    std::uint64_t gameStartMs_ = 0; // the same clock when the current game began
    bool finished_ = false;         // a frame has seen the current game's time up
    bool clockUntrusted_ = false;   // the game's clock has run past what it can say
    Game finishedState_;
    // The program: a fresh one for each input, its clock at 0.
    Game game_;
    LoopState loop_;
    FakeClock clock_;

    std::uint64_t number() {
        std::uint64_t n = 0;
        for (std::size_t digits = 0;
             digits < MAX_DIGITS && pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9';
             ++digits) {
            n = n * 10 + (data_[pos_++] - '0');
        }
        return n;
    }

    // Whatever starts a game: N or the first frame.
    void startOfGame() {
        gameStartMs_ = clockMs_;
        finished_ = false;
        clockUntrusted_ = false;
    }

    void stepClock(std::uint64_t ms) {
        clockMs_ += ms;
        clock_.ms = static_cast<std::uint32_t>(clockMs_); // as SDL's ticks wrap
    }

    void move(Direction dir) {
        const Game before = game_;
        movePlayer(game_, dir);
        const Point step = directionStep(dir);
        if (step == Point{0, 0} && game_ != before) {
            fail(action_,
                 "a code that is no direction changed the game:\n" + differences(before, game_));
        }
        if (game_.diceCount != before.diceCount) {
            fail(action_, "a move added or removed dice");
        }
        if (game_.playerCell != before.playerCell && game_.playerCell != before.playerCell + step) {
            fail(action_, "a move took the figure elsewhere than one step along");
        }
    }

    // One frame as the game runs it: the rules' step (with the first frame's
    // set-up), the drawing, the caption. Says whether it started the first game.
    bool frame(std::int32_t pitch) {
        const bool first = loop_.firstFrameDue;
        const Game before = game_;
        stepWithSetUp(game_, loop_, clock_);
        if (first) {
            startOfGame(); // and the dice of before are forgotten
        } else {
            if (!finished_ && clockMs_ - gameStartMs_ >= CLOCK_LIMIT_MS) {
                clockUntrusted_ = true;
            }
            checkDiceAfterFrame(before);
        }
        if (pitch != NOT_DRAWN) {
            draw(pitch);
        }
        OwnedText caption;
        buildCaption(caption, game_);
        checkClockAndCaption(caption.chars());
        return first;
    }

    // A frame moves no die to another cell, so each cell's die before it is
    // the one to follow.
    void checkDiceAfterFrame(const Game& before) {
        for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
            for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
                const Die* was = dieAt(before, x, y);
                if (was == nullptr) {
                    continue;
                }
                const Die* d = dieAt(game_, x, y);
                const std::int32_t elapsedMs = wrapSub(game_.gameNow, was->stateStart);
                const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
                if (was->state == Sinking) {
                    // A die that rises where one sank is a new one.
                    const bool gone = d == nullptr || d->state != Sinking;
                    if (gone && !clockUntrusted_ && elapsedMs < SINK_TIME_MS) {
                        fail(action_, "a sinking die" + at + " vanished " +
                                          std::to_string(elapsedMs) + " ms after its start");
                    }
                    continue;
                }
                if (d == nullptr) {
                    fail(action_, "a die that was not sinking left" + at);
                }
                if (was->state == Rising && d->state == Resting && !clockUntrusted_ &&
                    elapsedMs < RISE_TIME_MS) {
                    fail(action_, "a rising die" + at + " stood " + std::to_string(elapsedMs) +
                                      " ms after its start");
                }
            }
        }
    }

    void checkClockAndCaption(const std::string& text) {
        const Caption caption = readCaption(text);
        if (!caption.wellFormed) {
            fail(action_, "caption \"" + text + "\"");
        }
        const std::uint64_t elapsedMs = clockMs_ - gameStartMs_;
        if (finished_ && !isTimeUp(game_)) {
            fail(action_, "a finished game runs again, caption \"" + text + "\"");
        }
        if (isTimeUp(game_)) {
            if (game_.gameNow != wrapAdd(game_.gameStart, GAME_LENGTH_MS + 1)) {
                fail(action_, "the time is up but the clock is not held 1 ms past the end");
            }
            if (!caption.gameOver) {
                fail(action_, "the time is up, caption \"" + text + "\"");
            }
            if (!finished_) {
                finished_ = true;
                finishedState_ = finishedGame(game_);
            }
        }
        if (clockUntrusted_ || finished_) {
            return;
        }
        if (elapsedMs >= static_cast<std::uint64_t>(GAME_LENGTH_MS)) {
            fail(action_, "the game runs " + std::to_string(elapsedMs) + " ms after its start");
        }
        const auto secondsLeft = static_cast<std::int32_t>(
            (static_cast<std::uint64_t>(GAME_LENGTH_MS) - elapsedMs) / 1000);
        if (secondsLeft == 0) {
            if (!caption.gameOver) {
                fail(action_, "in the last second, caption \"" + text + "\"");
            }
            return;
        }
        if (caption.gameOver || caption.score != game_.score ||
            caption.minutes != secondsLeft / 60 || caption.seconds != secondsLeft % 60) {
            fail(action_, std::to_string(secondsLeft) + " s left with score " +
                              std::to_string(game_.score) + ", caption \"" + text + "\"");
        }
    }

    void checkAfterAction(std::int32_t scoreBefore, bool restarts) {
        const std::string fault = boardFault(game_);
        if (!fault.empty()) {
            fail(action_, "board unsound: " + fault);
        }
        if (restarts ? game_.score != 0 : game_.score < scoreBefore) {
            fail(action_,
                 "score " + std::to_string(game_.score) + " after " + std::to_string(scoreBefore));
        }
        if (finished_ && !restarts && finishedGame(game_) != finishedState_) {
            fail(action_, "the game changed after its end:\n" +
                              differences(finishedState_, finishedGame(game_)));
        }
    }

    // The frame's drawing, into a view of exactly pitch x 200 pixels (so that
    // the sanitizer sees any write past it) that holds the mark before the
    // frame. One buffer per pitch for the whole process: fresh pages for every
    // frame would cost more than the drawing.
    const std::uint16_t* drawn(std::int32_t pitch) const {
        static std::array<std::unique_ptr<std::uint16_t[]>, PITCH_CHOICES> buffers;
        std::unique_ptr<std::uint16_t[]>& pixels =
            buffers[static_cast<std::size_t>(pitch - WINDOW_WIDTH)];
        const auto count = static_cast<std::size_t>(pitch) * WINDOW_HEIGHT;
        if (!pixels) {
            pixels.reset(new std::uint16_t[count]);
        }
        std::memset(pixels.get(), MARK_BYTE, count * sizeof(std::uint16_t));
        drawFrameInto({pixels.get(), WINDOW_WIDTH, WINDOW_HEIGHT, pitch}, game_);
        screenView.release();
        return pixels.get();
    }

    void draw(std::int32_t pitch) {
        const std::uint16_t* padded = drawn(pitch);
        if (pitch == WINDOW_WIDTH) {
            return;
        }
        const std::uint16_t* plain = drawn(WINDOW_WIDTH);
        for (std::int32_t y = 0; y < WINDOW_HEIGHT; ++y) {
            const std::uint16_t* row = padded + static_cast<std::ptrdiff_t>(y) * pitch;
            const std::uint16_t* plainRow = plain + static_cast<std::ptrdiff_t>(y) * WINDOW_WIDTH;
            if (std::memcmp(row, plainRow, WINDOW_WIDTH * sizeof(std::uint16_t)) != 0) {
                fail(action_, "pitch " + std::to_string(pitch) + ": row " + std::to_string(y) +
                                  " differs from the plain view's");
            }
            for (std::int32_t x = WINDOW_WIDTH; x < pitch; ++x) {
                if (row[x] != PADDING_MARK) {
                    fail(action_, "pitch " + std::to_string(pitch) + ": padding pixel " +
                                      std::to_string(x) + "," + std::to_string(y) + " written");
                }
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetProgram();
    Run(data, size).play();
    resetProgram();
    return 0;
}
