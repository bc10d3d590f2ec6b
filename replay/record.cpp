// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/record.h"

#include <algorithm>
#include <array>

#include "dice/direction.h"
#include "dice/wrap_math.h"

namespace {

constexpr std::size_t CRC_BYTES = 4;
constexpr std::size_t HASH_BYTES = 8;
constexpr std::uint8_t READS_CLOCK_V1 = 0x08; // version 1's bit beside the code: it read the clock
constexpr std::uint8_t NO_CODE = 0xFF;

// Each action a record holds, and its code: the probe's start and report,
// the moves by their directions, and from version 2 on a new game.
struct ActionCode {
    LoopAction action;
    std::uint8_t code;
};
constexpr std::array<ActionCode, 7> ACTION_CODES = {{
    {LoopAction::ProbeStart, 0},
    {LoopAction::ProbeReport, 1},
    {LoopAction::MoveDown, DirDown},
    {LoopAction::MoveRight, DirRight},
    {LoopAction::MoveLeft, DirLeft},
    {LoopAction::MoveUp, DirUp},
    {LoopAction::NewGame, 6},
}};

constexpr std::array<std::uint32_t, 256> CRC_TABLE = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

// Signed values as unsigned ones that stay small near zero: 0, -1, 1, -2 ...
// become 0, 1, 2, 3 ...
std::uint32_t zigzag(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return (u << 1) ^ (0u - (u >> 31));
}

std::int32_t unzigzag(std::uint32_t z) {
    return static_cast<std::int32_t>((z >> 1) ^ (0u - (z & 1)));
}

std::uint8_t codeOf(LoopAction action) {
    const auto* const c =
        std::find_if(ACTION_CODES.begin(), ACTION_CODES.end(),
                     [action](const ActionCode& a) { return a.action == action; });
    return c == ACTION_CODES.end() ? NO_CODE : c->code; // NO_CODE: no record holds it
}

// LoopAction::None for a code no record holds.
LoopAction actionOfCode(std::uint8_t code) {
    const auto* const c = std::find_if(ACTION_CODES.begin(), ACTION_CODES.end(),
                                       [code](const ActionCode& a) { return a.code == code; });
    return c == ACTION_CODES.end() ? LoopAction::None : c->action;
}

struct Writer {
    std::vector<std::uint8_t>& bytes;

    void byte(std::uint8_t b) { bytes.push_back(b); }
    // LEB128: seven bits a byte, low ones first, the top bit set on all but the last.
    void unsignedValue(std::uint32_t value) {
        while (value >= 0x80) {
            byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        byte(static_cast<std::uint8_t>(value));
    }
    void signedValue(std::int32_t value) { unsignedValue(zigzag(value)); }
    void littleEndian(std::uint64_t value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
};

// Reads from [at, end); any read past the end, or a number over 32 bits,
// marks it failed and gives 0 from then on. A record over a limit of what
// a game makes fails with that limit for its fault.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool failed = false;
    RecordFault fault = RecordFault::Damaged; // once failed

    void refuse(RecordFault why) {
        if (!failed) {
            failed = true;
            fault = why;
        }
    }

    std::size_t left() const { return static_cast<std::size_t>(end - at); }
    std::uint8_t byte() {
        if (failed || at == end) {
            failed = true;
            return 0;
        }
        return *at++;
    }
    std::uint32_t unsignedValue() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = byte();
            value |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) {
                if (value > 0xFFFFFFFFu) {
                    failed = true;
                    return 0;
                }
                return static_cast<std::uint32_t>(value);
            }
        }
        failed = true; // a sixth byte: no 32-bit number is that long
        return 0;
    }
    std::int32_t signedValue() { return unzigzag(unsignedValue()); }
    // A count that must lie in [low, high].
    std::int32_t count(std::int32_t low, std::int32_t high) {
        const std::uint32_t value = unsignedValue();
        if (value < static_cast<std::uint32_t>(low) || value > static_cast<std::uint32_t>(high)) {
            failed = true;
            return low;
        }
        return static_cast<std::int32_t>(value);
    }
    std::uint64_t littleEndian(std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value |= std::uint64_t{byte()} << (8 * i);
        }
        return value;
    }
};

// The values a record starts from: what a new game takes over from the run
// before it. The rest of the game a new game deals afresh, and the loop's
// start and its quit never reach a record (a quit ends the loop). One list,
// in the record's order, for writing and for reading: each(value) for every
// one of them.
template <class G, class L, class Each> void eachCarried(G& game, L& loop, Each& each) {
    each(game.gameNow);
    each(game.lastTick);
    each(game.idleTimer);
    each(game.lastDiceCount);
    each(game.spawnTimer);
    each(loop.frameCount);
    each(loop.fpsProbeStart);
    each(loop.fpsProbeFrames);
    each(loop.firstFrameDue);
}

void writeState(Writer& out, const Game& game, const LoopState& loop) {
    struct Put {
        Writer& out;
        void operator()(std::int32_t value) { out.signedValue(value); }
        void operator()(bool flag) { out.unsignedValue(flag ? 1 : 0); }
    } put{out};
    eachCarried(game, loop, put);
}

// Into a fresh game and loop (a fresh record's): what the record does not
// carry stays as a program starts, and a new game deals it afresh.
void readState(Reader& in, Game& game, LoopState& loop) {
    struct Take {
        Reader& in;
        void operator()(std::int32_t& value) { value = in.signedValue(); }
        void operator()(bool& flag) { flag = in.count(0, 1) == 1; }
    } take{in};
    eachCarried(game, loop, take);
}

// `count` values, valueAt(0) .. valueAt(count - 1), as runs of equal ones:
// how many runs there are, then each run's value (as `put` writes it) and its
// length. At a steady frame rate most of a game's passes and readings are runs.
template <class ValueAt, class Put>
void writeRuns(Writer& out, std::size_t count, const ValueAt& valueAt, const Put& put) {
    std::uint32_t runs = 0;
    for (std::size_t i = 0; i < count; ++i) {
        runs += i == 0 || valueAt(i) != valueAt(i - 1) ? 1 : 0;
    }
    out.unsignedValue(runs);
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i + 1;
        while (end < count && valueAt(end) == valueAt(i)) {
            ++end;
        }
        put(valueAt(i));
        out.unsignedValue(static_cast<std::uint32_t>(end - i));
        i = end;
    }
}

// `total` values as writeRuns wrote them, each run's value read by `take`:
// each(value) for every one, in order. At least one run unless total is 0,
// and the runs must cover exactly total.
template <class Take, class Each>
void readRuns(Reader& in, std::int32_t total, const Take& take, const Each& each) {
    const std::int32_t runs = in.count(std::min(total, 1), total);
    std::int32_t done = 0;
    for (std::int32_t r = 0; r < runs && !in.failed; ++r) {
        const auto value = take();
        const std::int32_t count = in.count(1, total - done);
        for (std::int32_t i = 0; i < count && !in.failed; ++i) {
            each(value);
        }
        done += count;
    }
    if (done != total) {
        in.failed = true;
    }
}

// A run of clock readings: the steps between them, the first from `previous`.
void readSteps(Reader& in, std::int32_t total, std::int32_t previous,
               std::vector<std::int32_t>& readings) {
    readings.reserve(static_cast<std::size_t>(total));
    readRuns(
        in, total, [&in] { return in.signedValue(); },
        [&](std::int32_t step) {
            previous = wrapAdd(previous, step);
            readings.push_back(previous);
        });
}

// The passes, each as its count of readings (most passes take their frame's
// one), then the readings, each as the step from the one before.
void writePassesAndReadings(Writer& out, const ReplayRecord& record) {
    const std::vector<std::int32_t>& ends = record.passEnds;
    const std::vector<std::int32_t>& ms = record.readings;
    out.unsignedValue(static_cast<std::uint32_t>(ends.size()));
    writeRuns(
        out, ends.size(), [&ends](std::size_t i) { return ends[i] - (i == 0 ? 0 : ends[i - 1]); },
        [&out](std::int32_t n) { out.unsignedValue(static_cast<std::uint32_t>(n)); });
    writeRuns(
        out, ms.size(), [&ms](std::size_t i) { return wrapSub(ms[i], i == 0 ? 0 : ms[i - 1]); },
        [&out](std::int32_t step) { out.signedValue(step); });
}

void readPassesAndReadings(Reader& in, ReplayRecord& record) {
    const std::int32_t passes = in.count(1, MAX_RECORD_PASSES);
    if (in.failed) {
        return;
    }
    record.passEnds.reserve(static_cast<std::size_t>(passes));
    std::int32_t taken = 0;
    readRuns(
        in, passes, [&in] { return in.count(0, MAX_RECORD_READINGS); },
        [&](std::int32_t perPass) {
            if (perPass > MAX_RECORD_READINGS - taken) {
                in.failed = true;
                return;
            }
            taken += perPass;
            record.passEnds.push_back(taken);
        });
    if (!in.failed) {
        readSteps(in, taken, 0, record.readings);
    }
}

// The actions of each pass, counted as they come in pass order: no pass
// may hold more than one drain gives.
struct PassCrowd {
    std::int32_t pass = -1;
    std::int32_t actions = 0;

    // False once the action's pass holds too many.
    bool fits(std::int32_t actionPass) {
        actions = actionPass == pass ? actions + 1 : 1;
        pass = actionPass;
        return actions <= MAX_PASS_ACTIONS;
    }
};

// Each action as the passes since the one before (the first from pass 0) and its code.
bool writeActions(Writer& out, const ReplayRecord& record) {
    out.unsignedValue(static_cast<std::uint32_t>(record.actions.size()));
    std::int32_t previousPass = 0;
    PassCrowd crowd;
    for (const RecordedAction& a : record.actions) {
        const std::uint8_t code = codeOf(a.action);
        if (code == NO_CODE || a.pass < previousPass || a.pass >= record.passCount() ||
            !crowd.fits(a.pass)) {
            return false;
        }
        out.unsignedValue(static_cast<std::uint32_t>(a.pass - previousPass));
        out.byte(code);
        previousPass = a.pass;
    }
    return true;
}

// The count of a record's actions: at most `most`, and no more than the
// bytes left can hold, each two bytes at least.
std::int32_t actionCount(Reader& in, std::int32_t most) {
    const std::uint32_t count = in.unsignedValue();
    if (count > static_cast<std::uint32_t>(most)) {
        in.refuse(RecordFault::TooManyActions);
        return 0;
    }
    if (count > in.left() / 2) {
        in.failed = true;
        return 0;
    }
    return static_cast<std::int32_t>(count);
}

void readActions(Reader& in, ReplayRecord& record) {
    const std::int32_t count = actionCount(in, MAX_RECORD_ACTIONS);
    std::int32_t pass = 0;
    PassCrowd crowd;
    for (std::int32_t i = 0; i < count && !in.failed; ++i) {
        pass += in.count(0, record.passCount() - 1 - pass);
        const LoopAction action = actionOfCode(in.byte());
        if (action == LoopAction::None) {
            in.failed = true;
            return;
        }
        if (!crowd.fits(pass)) {
            in.refuse(RecordFault::CrowdedPass);
            return;
        }
        record.actions.push_back({pass, action});
    }
}

void readBody(Reader& in, ReplayRecord& record) {
    readState(in, record.startGame, record.startLoop);
    readPassesAndReadings(in, record);
    if (!in.failed) {
        readActions(in, record);
    }
}

// Version 1 held the values a new game takes over as eight numbers: the
// four frame timers, gameNow, the probe's two, the loop's frame count.
void readInheritedV1(Reader& in, ReplayRecord& record) {
    Game& g = record.startGame;
    LoopState& l = record.startLoop;
    for (std::int32_t* value : {&g.lastTick, &g.idleTimer, &g.lastDiceCount, &g.spawnTimer,
                                &g.gameNow, &l.fpsProbeStart, &l.fpsProbeFrames, &l.frameCount}) {
        *value = in.signedValue();
    }
    l.firstFrameDue = false;
}

// Version 1, into the passes as its player handed them out. A record began
// with the new game that started it, which its player put before pass 0's
// actions with the game's two readings (the seed, then gameStart); an action
// said whether it read the clock (only the probe's do), with that reading as
// the step from its pass's base (the frame before, or gameStart); and every
// pass's frame read the clock once, after its actions. The frames' readings
// come first, in runs of steps from gameStart; then the actions, each as the
// passes since the one before and its byte: the code, and this bit when it
// read the clock.
void readBodyV1(Reader& in, ReplayRecord& record) {
    readInheritedV1(in, record);
    const std::int32_t seedMs = in.signedValue();
    const std::int32_t startMs = wrapAdd(seedMs, in.signedValue());
    const std::int32_t passes = in.count(1, MAX_RECORD_PASSES);
    std::vector<std::int32_t> frameMs;
    if (!in.failed) {
        readSteps(in, passes, startMs, frameMs);
    }
    if (in.failed) {
        return;
    }
    record.actions.push_back({0, LoopAction::NewGame});
    record.readings.push_back(seedMs);
    record.readings.push_back(startMs);
    const auto closePassesBefore = [&](std::int32_t pass) {
        while (record.passCount() < pass) {
            record.readings.push_back(frameMs[record.passEnds.size()]);
            record.passEnds.push_back(static_cast<std::int32_t>(record.readings.size()));
        }
    };
    // With the new game before them, in all and in pass 0, no more than
    // version 2 holds.
    const std::int32_t count = actionCount(in, MAX_RECORD_ACTIONS - 1);
    std::int32_t pass = 0;
    PassCrowd crowd;
    crowd.fits(0); // the new game
    for (std::int32_t i = 0; i < count && !in.failed; ++i) {
        pass += in.count(0, passes - 1 - pass);
        const std::uint8_t b = in.byte();
        const LoopAction action = actionOfCode(static_cast<std::uint8_t>(b & ~READS_CLOCK_V1));
        if (action == LoopAction::None || action == LoopAction::NewGame) {
            in.failed = true;
            return;
        }
        if (!crowd.fits(pass)) {
            in.refuse(RecordFault::CrowdedPass);
            return;
        }
        closePassesBefore(pass);
        record.actions.push_back({pass, action});
        if ((b & READS_CLOCK_V1) != 0) {
            const std::int32_t baseMs =
                pass == 0 ? startMs : frameMs[static_cast<std::size_t>(pass) - 1];
            record.readings.push_back(wrapAdd(baseMs, in.signedValue()));
        }
    }
    closePassesBefore(passes);
}

// What encodeRecord holds every record to, as decodeRecord's readers do;
// writeActions checks the actions' order, passes and count in each pass.
bool withinLimits(const ReplayRecord& record) {
    if (record.passEnds.empty() || record.passEnds.size() > std::size_t{MAX_RECORD_PASSES} ||
        record.readings.size() > std::size_t{MAX_RECORD_READINGS} ||
        record.actions.size() > std::size_t{MAX_RECORD_ACTIONS}) {
        return false;
    }
    std::int32_t before = 0;
    for (const std::int32_t end : record.passEnds) {
        if (end < before) {
            return false;
        }
        before = end;
    }
    return static_cast<std::size_t>(before) == record.readings.size();
}

} // namespace

std::int32_t ReplayRecord::passEndMs(std::int32_t pass) const {
    const std::int32_t end = passEnds[static_cast<std::size_t>(pass)];
    return end == 0 ? startGame.gameNow : readings[static_cast<std::size_t>(end) - 1];
}

std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// version, the body's length, the body, then the CRC-32 of all before it.
bool encodeRecord(const ReplayRecord& record, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!withinLimits(record)) {
        return false;
    }
    std::vector<std::uint8_t> body;
    Writer out{body};
    writeState(out, record.startGame, record.startLoop);
    writePassesAndReadings(out, record);
    if (!writeActions(out, record)) {
        return false;
    }
    out.signedValue(record.score);
    out.littleEndian(record.frameHash, HASH_BYTES);

    Writer whole{bytes};
    whole.byte(RECORD_VERSION);
    whole.unsignedValue(static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    whole.littleEndian(crc32Of(bytes.data(), bytes.size()), CRC_BYTES);
    if (bytes.size() > MAX_RECORD_BYTES) {
        bytes.clear();
        return false;
    }
    return true;
}

RecordFault decodeRecord(const std::uint8_t* bytes, std::size_t size, ReplayRecord& record) {
    record = ReplayRecord{};
    if (size == 0 || size > MAX_RECORD_BYTES) {
        return RecordFault::Damaged;
    }
    const std::uint8_t version = bytes[0];
    if (version != RECORD_VERSION && version != OLDEST_RECORD_VERSION) {
        return RecordFault::UnknownVersion;
    }
    Reader header{bytes + 1, bytes + size};
    const std::uint32_t bodySize = header.unsignedValue();
    if (header.failed || header.left() < CRC_BYTES || bodySize != header.left() - CRC_BYTES) {
        return RecordFault::Damaged;
    }
    const std::uint8_t* crcAt = bytes + size - CRC_BYTES;
    Reader crc{crcAt, bytes + size};
    if (crc.littleEndian(CRC_BYTES) != crc32Of(bytes, size - CRC_BYTES)) {
        return RecordFault::Damaged;
    }

    Reader in{header.at, crcAt};
    if (version == OLDEST_RECORD_VERSION) {
        readBodyV1(in, record);
    } else {
        readBody(in, record);
    }
    record.score = in.signedValue();
    record.frameHash = in.littleEndian(HASH_BYTES);
    if (in.failed) {
        return in.fault;
    }
    return in.left() == 0 ? RecordFault::None : RecordFault::Damaged;
}
