// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What a leaderboard's server needs to know of one record, from the game's own
// code: the record played through unseen, as the page's check plays it, and
// its last frame drawn and hashed. Built with Emscripten as a module that a
// worker loads once and asks many times (replayFacts below); every call
// starts from the record's own state, so one record cannot colour the next.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "app/frame_step.h"
#include "app/game_replay.h"
#include "app/replay_record.h"
#include "app/web_frame.h"
#include "dice/clock.h"
#include "dice/wrap_math.h"

// Nothing but the record answers the clock.
std::int32_t clockNowMs() {
    return throughReplay(0);
}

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

const char* faultOf(const ReplayCheck& check, const ReplayRecord& record, std::uint64_t hash) {
    if (!check.playsAsRecorded) {
        return "the game does not play as recorded";
    }
    if (!check.endsTimeUp) {
        return "the record ends before the game's time is up";
    }
    if (check.score != record.score) {
        return "the record claims another score";
    }
    if (hash != record.frameHash) {
        return "the record claims another last frame";
    }
    return nullptr;
}

bool isKeyPress(LoopAction action) {
    // The probe's report comes from F's release; every other action is a press.
    return action != LoopAction::ProbeReport;
}

// Each press at the game-clock time of the frame that ends its pass (ms since
// gameStart), and the shortest step from one frame's reading to the next.
// Pass 0's frame is measured from gameStart, which is no frame, so a record
// of one pass has no step: it is reported as the largest value.
void appendTimes(const ReplayRecord& record) {
    const auto passes = static_cast<std::int32_t>(record.frameMs.size());
    std::int32_t shortestStepMs = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t pass = 1; pass < passes; ++pass) {
        const auto at = static_cast<std::size_t>(pass);
        const std::int32_t stepMs = wrapSub(record.frameMs[at], record.frameMs[at - 1]);
        if (stepMs < shortestStepMs) {
            shortestStepMs = stepMs;
        }
    }
    appendField("passes");
    appendNumber(passes);
    appendField("shortestStepMs");
    appendNumber(shortestStepMs);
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
        const std::int32_t frameMs = record.frameMs[static_cast<std::size_t>(action.pass)];
        appendNumber(wrapSub(frameMs, record.startMs));
    }
    facts += ']';
}

} // namespace

// The facts of the record in bytes[0, size), as one JSON object:
//   read            false for bytes that are no record of this version (then only
//                   reason follows)
//   whole           it plays as recorded, its time runs out on its last pass,
//                   and it reaches the score and the last frame it claims
//   reason          why it is not whole, or null
//   score           the score the game reaches; claimedScore what the record says
//   seedMs          the new game's first clock reading, the seed of rand
//   frameHash       the hash of the last frame drawn, 16 hex digits
//   passes, shortestStepMs, pressMs   as appendTimes says
// The text stays valid until the next call.
extern "C" const char* replayFacts(const std::uint8_t* bytes, std::size_t size) {
    facts = "{";
    ReplayRecord record;
    switch (decodeRecord(bytes, size, record)) {
    case RecordFault::None:
        break;
    case RecordFault::UnknownVersion:
        appendField("read");
        facts += "false";
        appendText("reason", "a record of an unknown version");
        facts += '}';
        return facts.c_str();
    case RecordFault::Damaged:
        appendField("read");
        facts += "false";
        appendText("reason", "not a whole record (its length or checksum fails)");
        facts += '}';
        return facts.c_str();
    }
    if (!sheetReady()) {
        setUpSheet();
    }
    const ReplayCheck check = playUnseen(record);
    drawFrameInto(webScreenPixels());
    const std::uint64_t hash = frameHashOf(webScreenPixels());
    const char* fault = faultOf(check, record, hash);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));

    appendField("read");
    facts += "true";
    appendField("whole");
    facts += fault == nullptr ? "true" : "false";
    appendText("reason", fault);
    appendField("score");
    appendNumber(check.score);
    appendField("claimedScore");
    appendNumber(record.score);
    appendField("seedMs");
    appendNumber(record.seedMs);
    appendText("frameHash", hex);
    appendTimes(record);
    facts += '}';
    return facts.c_str();
}
