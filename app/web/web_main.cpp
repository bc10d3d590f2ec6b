// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The web edition's entry. The browser owns the loop: each animation frame
// runs one pass of the loop both front ends share, with the web frame, and
// records the game for its replay link; or, when the page's address holds a
// replay link, plays that game back at its recorded pace instead.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <emscripten.h>
#include <vector>

#include <SDL.h>

#include "app/caption.h"
#include "app/event_table.h"
#include "app/main_loop.h"
#include "app/replay_pass.h"
#include "app/start_up.h"
#include "app/web/finished_game.h"
#include "app/web/replay_verdict.h"
#include "app/web/web_clock.h"
#include "app/web/web_frame.h"
#include "dice/game.h"
#include "dice/wrap_math.h"
#include "render/frame_pixels.h"
#include "replay/loop_state.h"
#include "replay/player.h"
#include "replay/record.h"
#include "replay/recorder.h"

// Calls into the page (web/page_calls.js).
extern "C" {
void pageUseWholeFrames();
void pageGameEnded();
void pageGameOver(std::int32_t finalScore, const std::uint8_t* record, std::int32_t recordSize);
void pageGameStatus(std::int32_t score, std::int32_t secondsLeft);
std::int32_t pageReplaySize(); // -1 when the page's address holds no replay link
void pageReplayCopy(std::uint8_t* to);
void pageReplayStarted(std::int32_t finalScore);
void pageReplayRefused();
void pageReplayEnded();
std::int32_t pageReplaySpeed(); // 0 while paused, 1, or 2 for double speed
std::int32_t pageIssuedSeed();  // -1 unless the game's seed was handed out to the page
}

namespace {

// A browser too slow for the recorded pace still shows every frame, later:
// each animation frame plays this many passes at most and does not rush after.
constexpr std::int32_t MAX_REPLAYED_PASSES = 64;
constexpr std::int32_t MAX_REPLAY_SPEED = 8;
// The visit's first frame reads the clock for lastTick, then for the seed of rand.
constexpr std::int32_t READINGS_TO_SEED = 2;

// The visit's own game, played on the page's clock and keys and recorded.
WebClock webClock;
SdlActions keys;
Game game;
LoopState loop;
GameRecorder recorder(webClock, keys, game, loop);
FinishedGameWatch finishedGame;

// A replay link's game, shown on values of its own.
ReplayRecord linkedReplay;
Game replayGame;
LoopState replayLoop;
ReplayPlayer shownReplay;

// The visit's game plays from a seed handed out to the page: its clock is held
// at the seed until the first frame has read it (WebClock::startHeld).
bool seedIssued = false;

// What the page's heading shows of the game on the canvas, told only when it
// changes; -1 before the first telling.
struct ShownStatus {
    std::int32_t score = -1;
    std::int32_t secondsLeft = -1;
};
ShownStatus shownStatus;

void tellStatus(const Game& shown) {
    const std::int32_t seconds = secondsLeft(shown);
    if (shown.score != shownStatus.score || seconds != shownStatus.secondsLeft) {
        shownStatus = {shown.score, seconds};
        pageGameStatus(shown.score, seconds);
    }
}

// Where the replay shown stands against its recorded pace, in ms since its
// first frame: the time played so far, and when the next pass's frame came.
struct ReplayPace {
    std::int32_t clockMs = 0;
    std::int64_t playedMs = 0;
    std::int64_t dueMs = 0;
    bool toldEnd = false;
};
ReplayPace pace;

// A replay is shown only once it has been played through unseen and found
// whole, its last frame the one it claims, as the verifier finds it;
// otherwise the page says the link is damaged and the game is the visit's
// own, as if the link had not been there. The check draws into the screen
// that the first frame shown draws over.
void startLinkedReplay() {
    const std::int32_t size = pageReplaySize();
    if (size < 0) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (static_cast<std::size_t>(size) <= MAX_RECORD_BYTES) {
        bytes.resize(static_cast<std::size_t>(size));
        pageReplayCopy(bytes.data());
    }
    if (bytes.empty() ||
        decodeRecord(bytes.data(), bytes.size(), linkedReplay) != RecordFault::None ||
        verifyReplay(linkedReplay).fault != ClaimFault::None) {
        pageReplayRefused();
        return;
    }
    shownReplay.begin(linkedReplay, replayGame, replayLoop);
    pace.clockMs = webClock.nowMs();
    pageReplayStarted(linkedReplay.score);
}

// The recorded clock's step from the pass just played to the next.
std::int64_t stepToNextPass() {
    const std::int32_t next = shownReplay.pass();
    return std::max(0, wrapSub(linkedReplay.passEndMs(next), linkedReplay.passEndMs(next - 1)));
}

void playReplay() {
    // The keys do not reach a replay: whatever the page sends is dropped.
    SDL_Event ignored;
    while (SDL_PollEvent(&ignored) != 0) {
    }
    const std::int32_t nowMs = webClock.nowMs();
    const std::int32_t speed = std::clamp(pageReplaySpeed(), 0, MAX_REPLAY_SPEED);
    pace.playedMs += std::int64_t{std::max(0, wrapSub(nowMs, pace.clockMs))} * speed;
    pace.clockMs = nowMs;
    for (std::int32_t n = 0;
         n < MAX_REPLAYED_PASSES && !shownReplay.finished() && pace.dueMs <= pace.playedMs; ++n) {
        replayedLoopPass(replayGame, replayLoop, WEB_FRAME, shownReplay);
        if (!shownReplay.finished()) {
            pace.dueMs += stepToNextPass();
        }
    }
    pace.playedMs = std::min(pace.playedMs, pace.dueMs);
    tellStatus(replayGame);
    if (shownReplay.finished() && !pace.toldEnd) {
        pace.toldEnd = true; // the last frame stays on the canvas, its caption in the title
        pageReplayEnded();
    }
}

void dropQueuedEvents() {
    SDL_Event stale;
    while (SDL_PollEvent(&stale) != 0) {
    }
}

void runPass() {
    if (shownReplay.playing()) {
        playReplay();
        return;
    }
    // A game from an issued seed starts from nothing a key pressed before its
    // first frame did, and its first drain reads no clock: the readings the
    // held clock counts are the first frame's.
    if (seedIssued && loop.firstFrameDue) {
        dropQueuedEvents();
    }
    runLoopPass(game, loop, WEB_FRAME, recorder, recorder);
    tellStatus(game);
    // The page keeps the score of every game whose time ran out, and offers
    // its replay link.
    if (finishedGame.justFinished(game)) {
        const std::vector<std::uint8_t>& record =
            recorder.finish(game.score, frameHashOf(webScreenPixels()));
        pageGameOver(game.score, record.data(), static_cast<std::int32_t>(record.size()));
    }
    if (!loop.quitRequested) {
        return;
    }
    reportLoopRate(loop, recorder);
    SDL_Quit();
    emscripten_cancel_main_loop();
    pageGameEnded();
}

} // namespace

// After the loop has ended (Escape), a fresh game in the program already
// loaded, on the same window and clock: the loop's and the game's values as
// they were before the first frame, and nothing left in SDL's queue from the
// time between.
extern "C" EMSCRIPTEN_KEEPALIVE void playAgain() {
    if (!loop.quitRequested) {
        return;
    }
    dropQueuedEvents();
    game = Game{};
    loop = LoopState{};
    loop.loopStart = webClock.nowMs();
    finishedGame = FinishedGameWatch{};
    shownStatus = ShownStatus{};
    emscripten_set_main_loop(runPass, 0, 0);
}

int main(int /*argc*/, char* /*argv*/[]) {
    pageUseWholeFrames();
    if (!startUp()) {
        return 1;
    }
    recorder.reserve();
    const std::int32_t seed = pageIssuedSeed();
    seedIssued = seed >= 0;
    loop.loopStart = seedIssued ? webClock.startHeld(seed, READINGS_TO_SEED) : webClock.start();
    if (!seedIssued) {
        startLinkedReplay();
    }
    // Does not return: the page keeps the program alive between frames.
    emscripten_set_main_loop(runPass, 0, 1);
    return 0;
}
