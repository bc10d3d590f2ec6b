// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/replay_record.h"

#include <algorithm>
#include <array>

#include "dice/direction.h"
#include "dice/wrap_math.h"

namespace {

// The checksum and the frame hash have a fixed width, unlike the variable-length numbers around
// them, so decodeRecord can find the checksum by counting back from the record's end.
constexpr std::size_t CRC_BYTES = 4;
constexpr std::size_t HASH_BYTES = 8;
// An action's byte: its code in the low three bits, and this bit when it read
// the clock. Codes 2 to 5 are the moves' directions.
constexpr std::uint8_t READS_CLOCK = 0x08;
// These two share a switch with the four Dir constants in actionOfCode, so all six must stay
// distinct, and below 8 to leave the READS_CLOCK bit free.
constexpr std::uint8_t PROBE_START_CODE = 0;
constexpr std::uint8_t PROBE_REPORT_CODE = 1;

// Built at compile time: entry n is what byte n leaves after eight shifts, low bit first. For n =
// 128, seven plain shifts reach 1, and the eighth drops that bit and gives 0xEDB88320.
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
    // The sign moves to the lowest bit, and a negative value has its other bits flipped. For -2, u
    // is 0xFFFFFFFE, shifted 0xFFFFFFFC, and flipped by all ones it is 3. Working unsigned keeps
    // the shifts free of sign trouble.
    const auto u = static_cast<std::uint32_t>(value);
    return (u << 1) ^ (0u - (u >> 31));
}

// Undoes zigzag: the low bit says whether to flip the rest. 3 gives 1 flipped by all ones, which
// is -2.
std::int32_t unzigzag(std::uint32_t z) {
    return static_cast<std::int32_t>((z >> 1) ^ (0u - (z & 1)));
}

std::uint8_t codeOf(LoopAction action) {
    switch (action) {
    case LoopAction::ProbeStart:
        return PROBE_START_CODE;
    case LoopAction::ProbeReport:
        return PROBE_REPORT_CODE;
    case LoopAction::MoveDown:
        return DirDown;
    case LoopAction::MoveRight:
        return DirRight;
    case LoopAction::MoveLeft:
        return DirLeft;
    case LoopAction::MoveUp:
        return DirUp;
    default:
        // writeActions takes this value as a refusal and gives up the whole record.
        return 0xFF; // no record holds it
    }
}

LoopAction actionOfCode(std::uint8_t code) {
    switch (code) {
    case PROBE_START_CODE:
        return LoopAction::ProbeStart;
    case PROBE_REPORT_CODE:
        return LoopAction::ProbeReport;
    case DirDown:
        return LoopAction::MoveDown;
    case DirRight:
        return LoopAction::MoveRight;
    case DirLeft:
        return LoopAction::MoveLeft;
    case DirUp:
        return LoopAction::MoveUp;
    default:
        // readActions treats None as a damaged record, so a byte with an unknown code never
        // becomes an action.
        return LoopAction::None;
    }
}

// The clock reading a pass's times are counted from: the frame before it,
// or for pass 0 the game's start.
std::int32_t passBaseMs(const ReplayRecord& record, std::int32_t pass) {
    // Needs the reading of pass - 1 to be in frameMs already, which is why readFrames must run
    // before readActions.
    return pass == 0 ? record.startMs : record.frameMs[static_cast<std::size_t>(pass) - 1];
}

// Appends to a vector it does not own, keeping what is already there; the vector must outlive it.
struct Writer {
    std::vector<std::uint8_t>& bytes;

    void byte(std::uint8_t b) { bytes.push_back(b); }
    // LEB128: seven bits a byte, low ones first, the top bit set on all but the last.
    void unsignedValue(std::uint32_t value) {
        // 300 (0x12C) goes out as 0xAC, its low seven bits with the top bit set, then 0x02. A
        // value below 0x80, zero included, takes one byte.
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
// marks it failed and gives 0 from then on.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    // Once set it stays set, so a caller can read several fields in a row and test it once at the
    // end.
    bool failed = false;

    std::size_t left() const { return static_cast<std::size_t>(end - at); }
    std::uint8_t byte() {
        if (failed || at == end) {
            failed = true;
            return 0;
        }
        return *at++;
    }
    // Five bytes can carry 35 bits, so the sum is kept in 64 and checked before narrowing: FF FF
    // FF FF 0F is the largest number accepted, and a last byte of 10 would set bit 32 and fail. A
    // read past the end yields 0, whose clear top bit ends the loop, so it is `failed`, not the
    // value, that tells a cut-off number.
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
        // Compared unsigned, so a value above the signed range is refused instead of turning
        // negative. Both bounds must therefore be zero or more.
        if (value < static_cast<std::uint32_t>(low) || value > static_cast<std::uint32_t>(high)) {
            failed = true;
            return low;
        }
        return static_cast<std::int32_t>(value);
    }
    std::uint64_t littleEndian(std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Each byte is widened before the shift, which reaches 56 for the last of eight; count
            // must not exceed 8.
            value |= std::uint64_t{byte()} << (8 * i);
        }
        return value;
    }
};

// The bytes carry no field names: this list and the one in readInherited must keep the same fields
// in the same order.
void writeInherited(Writer& out, const InheritedState& s) {
    for (const std::int32_t value : {s.lastTick, s.idleTimer, s.lastDiceCount, s.spawnTimer,
                                     s.gameNow, s.fpsProbeStart, s.fpsProbeFrames, s.frameCount}) {
        out.signedValue(value);
    }
}

void readInherited(Reader& in, InheritedState& s) {
    for (std::int32_t* value : {&s.lastTick, &s.idleTimer, &s.lastDiceCount, &s.spawnTimer,
                                &s.gameNow, &s.fpsProbeStart, &s.fpsProbeFrames, &s.frameCount}) {
        *value = in.signedValue();
    }
}

// Each frame's reading as the step from the one before, and runs of equal
// steps as one step and its count: at a steady frame rate most steps repeat.
void writeFrames(Writer& out, const ReplayRecord& record) {
    struct Run {
        std::int32_t stepMs;
        std::uint32_t count;
    };
    std::vector<Run> runs;
    // With a start of 1000 and frames at 1016, 1032 and 1049, the steps are 16, 16 and 17, kept as
    // the runs (16, 2) and (17, 1).
    std::int32_t previous = record.startMs;
    for (const std::int32_t ms : record.frameMs) {
        const std::int32_t step = wrapSub(ms, previous);
        if (!runs.empty() && runs.back().stepMs == step) {
            ++runs.back().count;
        } else {
            runs.push_back({step, 1});
        }
        previous = ms;
    }
    // Both totals go ahead of the runs, so that readFrames can bound every count it meets.
    out.unsignedValue(static_cast<std::uint32_t>(record.frameMs.size()));
    out.unsignedValue(static_cast<std::uint32_t>(runs.size()));
    for (const Run& run : runs) {
        out.signedValue(run.stepMs);
        out.unsignedValue(run.count);
    }
}

void readFrames(Reader& in, ReplayRecord& record) {
    const std::int32_t passes = in.count(1, MAX_RECORD_PASSES);
    // A run covers at least one pass, so there cannot be more runs than passes.
    const std::int32_t runs = in.count(1, passes);
    if (in.failed) {
        return;
    }
    // Reserved only after the count has passed its limit, so a garbled number cannot ask for a
    // huge allocation.
    record.frameMs.reserve(static_cast<std::size_t>(passes));
    std::int32_t previous = record.startMs;
    for (std::int32_t r = 0; r < runs && !in.failed; ++r) {
        // Each run may fill only the passes still open. When none are left the upper bound is 0,
        // below the lower one, and a further run fails.
        const std::int32_t step = in.signedValue();
        const std::int32_t count =
            in.count(1, passes - static_cast<std::int32_t>(record.frameMs.size()));
        for (std::int32_t i = 0; i < count && !in.failed; ++i) {
            previous = wrapAdd(previous, step);
            record.frameMs.push_back(previous);
        }
    }
    // Runs that add up to too few passes, such as one run of 3 for 5 passes, are damage too.
    if (static_cast<std::int32_t>(record.frameMs.size()) != passes) {
        in.failed = true;
    }
}

// Each action as the passes since the one before, its byte, and its clock
// reading as the step from its pass's base.
bool writeActions(Writer& out, const ReplayRecord& record) {
    out.unsignedValue(static_cast<std::uint32_t>(record.actions.size()));
    std::int32_t previousPass = 0;
    const auto passes = static_cast<std::int32_t>(record.frameMs.size());
    for (const RecordedAction& a : record.actions) {
        const std::uint8_t code = codeOf(a.action);
        // The step between passes is written unsigned, so passes may repeat but not go back, and
        // each must have a frame. Starting from 0 also rules out a negative pass.
        if (code == 0xFF || a.pass < previousPass || a.pass >= passes) {
            return false;
        }
        // Actions in passes 3, 3 and 7 write 3, 0 and 4.
        out.unsignedValue(static_cast<std::uint32_t>(a.pass - previousPass));
        out.byte(static_cast<std::uint8_t>(code | (a.readsClock ? READS_CLOCK : 0)));
        if (a.readsClock) {
            out.signedValue(wrapSub(a.clockMs, passBaseMs(record, a.pass)));
        }
        previousPass = a.pass;
    }
    return true;
}

void readActions(Reader& in, ReplayRecord& record) {
    const auto passes = static_cast<std::int32_t>(record.frameMs.size());
    // Each action takes two bytes at least: no count can promise more.
    const auto fit = static_cast<std::int32_t>(
        std::min<std::size_t>(in.left() / 2, static_cast<std::size_t>(MAX_RECORD_ACTIONS)));
    const std::int32_t count = in.count(0, fit);
    if (in.failed) {
        return;
    }
    record.actions.reserve(static_cast<std::size_t>(count));
    std::int32_t pass = 0;
    for (std::int32_t i = 0; i < count && !in.failed; ++i) {
        // The bound keeps pass at or below passes - 1, so passBaseMs stays inside frameMs: with 10
        // passes and pass at 7, the step may be at most 2.
        pass += in.count(0, passes - 1 - pass);
        const std::uint8_t b = in.byte();
        RecordedAction a;
        a.pass = pass;
        // Only the clock bit is cleared. Any higher bit stays in the code, so 0x12 matches no
        // action and fails the record.
        a.action = actionOfCode(static_cast<std::uint8_t>(b & ~READS_CLOCK));
        a.readsClock = (b & READS_CLOCK) != 0;
        if (a.action == LoopAction::None) {
            in.failed = true;
            return;
        }
        if (a.readsClock) {
            a.clockMs = wrapAdd(passBaseMs(record, pass), in.signedValue());
        }
        record.actions.push_back(a);
    }
}

} // namespace

// Takes a byte at a time through CRC_TABLE. The register starts as all ones and is inverted at the
// end, so no bytes at all give 0.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint64_t frameHashOf(const FramePixels& frame) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        // The pitch counts pixels, not bytes, and anything between width and pitch stays out of
        // the hash.
        const std::uint16_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        for (std::int32_t x = 0; x < frame.width; ++x) {
            // Splitting the pixel by value makes the hash the same whatever the machine's byte
            // order; the product wraps modulo 2^64, as FNV needs.
            hash = (hash ^ (row[x] & 0xFFu)) * 0x100000001B3ULL;
            hash = (hash ^ (row[x] >> 8)) * 0x100000001B3ULL;
        }
    }
    return hash;
}

// version, the body's length, the body, then the CRC-32 of all before it.
bool encodeRecord(const ReplayRecord& record, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const auto passes = static_cast<std::int32_t>(record.frameMs.size());
    // The limits match those the reader enforces. The full size is compared, not the narrowed pass
    // count.
    if (passes < 1 || record.frameMs.size() > static_cast<std::size_t>(MAX_RECORD_PASSES) ||
        record.actions.size() > static_cast<std::size_t>(MAX_RECORD_ACTIONS)) {
        return false;
    }
    std::vector<std::uint8_t> body;
    // The body is built apart because its length, itself of variable size, comes before it. A
    // refusal by writeActions then leaves `bytes` still empty.
    Writer out{body};
    writeInherited(out, record.inherited);
    out.signedValue(record.seedMs);
    out.signedValue(wrapSub(record.startMs, record.seedMs));
    writeFrames(out, record);
    if (!writeActions(out, record)) {
        return false;
    }
    out.signedValue(record.score);
    out.littleEndian(record.frameHash, HASH_BYTES);

    Writer whole{bytes};
    whole.byte(RECORD_VERSION);
    whole.unsignedValue(static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    // The checksum is computed before its own bytes are appended, so it covers the version, the
    // length and the body.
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
    // Tested ahead of the length and checksum, since another format may lay those out differently.
    // A garbled first byte is thus reported as an unknown version.
    if (bytes[0] != RECORD_VERSION) {
        return RecordFault::UnknownVersion;
    }
    Reader header{bytes + 1, bytes + size};
    const std::uint32_t bodySize = header.unsignedValue();
    // The room for the checksum is tested first, or the subtraction would wrap. In a 100-byte
    // record with a one-byte length, 98 bytes are left and the body must be 94.
    if (header.failed || header.left() < CRC_BYTES || bodySize != header.left() - CRC_BYTES) {
        return RecordFault::Damaged;
    }
    const std::uint8_t* crcAt = bytes + size - CRC_BYTES;
    Reader crc{crcAt, bytes + size};
    if (crc.littleEndian(CRC_BYTES) != crc32Of(bytes, size - CRC_BYTES)) {
        return RecordFault::Damaged;
    }

    // Ends where the checksum begins, so no body field can read into it.
    Reader in{header.at, crcAt};
    readInherited(in, record.inherited);
    record.seedMs = in.signedValue();
    // Order matters from here on: the start counts from the seed, the frames from the start, and
    // the actions from the frames.
    record.startMs = wrapAdd(record.seedMs, in.signedValue());
    readFrames(in, record);
    readActions(in, record);
    record.score = in.signedValue();
    record.frameHash = in.littleEndian(HASH_BYTES);
    // A matching checksum shows only that the bytes agree with it. Values out of range or bytes
    // left over still refuse the record, and what was read so far is cleared.
    if (in.failed || in.left() != 0) {
        record = ReplayRecord{};
        return RecordFault::Damaged;
    }
    return RecordFault::None;
}
