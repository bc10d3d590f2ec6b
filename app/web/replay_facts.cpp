// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What a leaderboard's server needs to know of one record, from the game's own
// code: the record played through unseen, as the page's check plays it, and
// its last frame drawn and hashed. Built with Emscripten as a module that a
// worker loads once and asks many times (replayFacts below); every call
// starts from the record's own state, so one record cannot colour the next.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/web/replay_verdict.h"
#include "dice/wrap_math.h"
#include "replay/loop_action.h"
#include "replay/record.h"

namespace {

std::string facts; // the last answer, which the caller reads before its next call

void appendNumber(std::int64_t value) {
    facts += std::to_string(value);
}

void appendField(const char* name) {
    facts += facts.size() > 1 ? ",\"" : "\"";
    facts += name;
    facts += "\":";
}

// Reasons are fixed texts of ours, so they need no escaping.
void appendText(const char* name, const char* text) {
    appendField(name);
    if (text == nullptr) {
        facts += "null";
        return;
    }
    facts += '"';
    facts += text;
    facts += '"';
}

// Where the record's game takes its two readings, the seed of rand and then
// gameStart: a game begun by a new game takes them first, as that new game
// acts; a visit's first game takes them on its first frame, after the one for
// lastTick. -1 for a record whose game begins any other way (actions before
// the first frame, a new game anywhere else): its game could be seeded from
// any reading, so it has no seed to tell. No recorder makes one.
std::int32_t seedReadingOf(const ReplayRecord& record) {
    const std::vector<RecordedAction>& actions = record.actions;
    const bool firstFrame = record.startLoop.firstFrameDue;
    const bool begins = firstFrame ? actions.empty() || actions.front().pass > 0
                                   : !actions.empty() && actions.front().pass == 0 &&
                                         actions.front().action == LoopAction::NewGame;
    const auto newGames =
        std::count_if(actions.begin(), actions.end(),
                      [](const RecordedAction& a) { return a.action == LoopAction::NewGame; });
    const std::int32_t seedAt = firstFrame ? 1 : 0;
    if (!begins || newGames != (firstFrame ? 0 : 1) || record.passEnds.front() < seedAt + 2) {
        return -1;
    }
    return seedAt;
}

bool isKeyPress(LoopAction action) {
    // The probe's report comes from F's release; the new game begins the
    // record rather than playing in it; every other action is a press.
    return action != LoopAction::ProbeReport && action != LoopAction::NewGame;
}

// A browser's frames come when its main thread is free: one late frame is
// followed by one that comes soon after it, so a single short step says
// nothing. What no display does is step short frame after frame.
constexpr std::int32_t FRAMES_IN_RUN = 10;

// Each press at the game-clock time of the frame that ends its pass (ms since
// gameStartMs); the shortest step from one frame's reading to the next, and
// the shortest span of FRAMES_IN_RUN steps in a row. A pass's frame takes its
// last reading. Pass 0's frame is measured from gameStart, which is no frame,
// so a record of one pass has no step, and one of fewer than FRAMES_IN_RUN + 1
// passes no run: each is reported as the largest value.
void appendTimes(const ReplayRecord& record, std::int32_t gameStartMs) {
    const std::int32_t passes = record.passCount();
    std::int32_t shortestStepMs = std::numeric_limits<std::int32_t>::max();
    std::int32_t shortestRunMs = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t pass = 1; pass < passes; ++pass) {
        const std::int32_t stepMs = wrapSub(record.passEndMs(pass), record.passEndMs(pass - 1));
        shortestStepMs = std::min(shortestStepMs, stepMs);
        if (pass >= FRAMES_IN_RUN) {
            const std::int32_t runMs =
                wrapSub(record.passEndMs(pass), record.passEndMs(pass - FRAMES_IN_RUN));
            shortestRunMs = std::min(shortestRunMs, runMs);
        }
    }
    appendField("passes");
    appendNumber(passes);
    appendField("shortestStepMs");
    appendNumber(shortestStepMs);
    appendField("framesInRun");
    appendNumber(FRAMES_IN_RUN);
    appendField("shortestRunMs");
    appendNumber(shortestRunMs);
    appendField("pressMs");
    facts += '[';
    bool first = true;
    for (const RecordedAction& action : record.actions) {
        if (!isKeyPress(action.action)) {
            continue;
        }
        if (!first) {
            facts += ',';
        }
        first = false;
        appendNumber(wrapSub(record.passEndMs(action.pass), gameStartMs));
    }
    facts += ']';
}

} // namespace

// The facts of the record in bytes[0, size), as one JSON object:
//   read            false for bytes that are no record of a version this build
//                   reads (then only reason follows)
//   whole           it plays as recorded, its time runs out on its last pass,
//                   and it reaches the score and the last frame it claims
//   reason          why it is not whole, or null
//   score           the score the game reaches; claimedScore what the record says
//   seedMs          the new game's first clock reading, the seed of rand; null
//                   for a record that does not begin its game as a recorder does
//   frameHash       the hash of the last frame drawn, 16 hex digits
//   passes, shortestStepMs, framesInRun, shortestRunMs, pressMs
//                   as appendTimes says
// The text stays valid until the next call.
extern "C" const char* replayFacts(const std::uint8_t* bytes, std::size_t size) {
    facts = "{";
    ReplayRecord record;
    const RecordFault fault = decodeRecord(bytes, size, record);
    if (fault != RecordFault::None) {
        appendField("read");
        facts += "false";
        appendText("reason", recordDamage(fault));
        facts += '}';
        return facts.c_str();
    }
    const ReplayVerdict verdict = verifyReplay(record);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(verdict.frameHash));
    const std::int32_t seedAt = seedReadingOf(record);

    appendField("read");
    facts += "true";
    appendField("whole");
    facts += verdict.fault == ClaimFault::None ? "true" : "false";
    appendText("reason", claimFaultText(verdict.fault));
    appendField("score");
    appendNumber(verdict.check.score);
    appendField("claimedScore");
    appendNumber(record.score);
    appendField("seedMs");
    if (seedAt < 0) {
        facts += "null";
    } else {
        appendNumber(record.readings[static_cast<std::size_t>(seedAt)]);
    }
    appendText("frameHash", hex);
    // Without a seed the game has no known start either: its presses are
    // then timed from the clock the record starts from.
    appendTimes(record, seedAt < 0 ? record.startGame.gameNow
                                   : record.readings[static_cast<std::size_t>(seedAt) + 1]);
    facts += '}';
    return facts.c_str();
}
