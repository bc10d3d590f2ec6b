// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Replay records from outside under libFuzzer: each input is a record's
// bytes, as a link's text inflates to them, read twice. First as it is, which
// tries the version, the length and the checksum; then sealed afresh (its
// length and checksum made right for what lies between), so that a mutation
// inside the body reaches the readers behind the checksum. Whatever the reader
// accepts must be a record the game could have written and can play:
// - encodeRecord writes it, and reads back as the same record, whose bytes
//   it writes again unchanged (version 1's as version 2's);
// - played through the loop, unseen, on a game of its own, as the page and
//   the verifier check a link, it leaves a sound board, a caption of one of
//   the two forms and a verdict that agrees with itself, and its last frame
//   draws.
// rand is seeded before each play: a record whose game begins with no new
// game plays on whatever rand holds, and each input must play as alone.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/caption.h"
#include "app/frame_step.h"
#include "app/owned_text.h"
#include "app/replay_pass.h"
#include "dice/game.h"
#include "render/window_size.h"
#include "replay/loop_state.h"
#include "replay/record.h"
#include "tests/support/board_invariants.h"
#include "tests/support/caption_reader.h"
#include "tests/support/game_dump.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t CRC_BYTES = 4;
constexpr std::size_t MAX_LENGTH_BYTES = 5; // a LEB128 number of 32 bits

[[noreturn]] void fail(const char* reading, const std::string& what) {
    std::fprintf(stderr, "replay_fuzz: the input %s: %s\n", reading, what.c_str());
    std::abort();
}

// The input's version byte and what lies between its length and its last
// four bytes, with a length and a checksum that fit them.
Bytes resealed(const std::uint8_t* data, std::size_t size) {
    std::size_t from = 1;
    while (from < size && from < MAX_LENGTH_BYTES && (data[from] & 0x80) != 0) {
        ++from;
    }
    from = std::min(from + 1, size);
    const std::size_t to = size >= from + CRC_BYTES ? size - CRC_BYTES : from;
    Bytes bytes{data[0]};
    for (auto length = static_cast<std::uint32_t>(to - from);; length >>= 7) {
        bytes.push_back(
            static_cast<std::uint8_t>(length >= 0x80 ? (length & 0x7F) | 0x80 : length));
        if (length < 0x80) {
            break;
        }
    }
    bytes.insert(bytes.end(), data + from, data + to);
    const std::uint32_t crc = crc32Of(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < CRC_BYTES; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

bool sameStart(const LoopState& a, const LoopState& b) {
    return a.frameCount == b.frameCount && a.fpsProbeStart == b.fpsProbeStart &&
           a.fpsProbeFrames == b.fpsProbeFrames && a.firstFrameDue == b.firstFrameDue;
}

void checkRoundTrip(const char* reading, const ReplayRecord& record) {
    Bytes bytes;
    if (!encodeRecord(record, bytes)) {
        fail(reading, "the reader accepts a record the encoder refuses");
    }
    ReplayRecord back;
    if (decodeRecord(bytes.data(), bytes.size(), back) != RecordFault::None) {
        fail(reading, "the encoder writes a record the reader refuses");
    }
    if (!(back.startGame == record.startGame) || !sameStart(back.startLoop, record.startLoop) ||
        back.readings != record.readings || back.passEnds != record.passEnds ||
        back.actions != record.actions || back.score != record.score ||
        back.frameHash != record.frameHash) {
        fail(reading, "written and read again, the record differs:\n" +
                          differences(record.startGame, back.startGame));
    }
    Bytes again;
    if (!encodeRecord(back, again) || again != bytes) {
        fail(reading, "written twice, the record's bytes differ");
    }
}

void checkPlay(const char* reading, const ReplayRecord& record) {
    std::srand(1);
    Game game;
    LoopState loop;
    const ReplayCheck check = playUnseen(record, game, loop);
    const std::string fault = boardFault(game);
    if (!fault.empty()) {
        fail(reading, "played, it leaves the board unsound: " + fault);
    }
    if (check.whole != (check.playsAsRecorded && check.endsTimeUp && check.score == record.score) ||
        check.score != game.score || (check.endsTimeUp && !game.gameOver)) {
        fail(reading, "played, its verdict disagrees with itself");
    }
    OwnedText caption;
    buildCaption(caption, game);
    if (!readCaption(caption.chars()).wellFormed) {
        fail(reading, std::string("played, it leaves the caption \"") + caption.chars() + "\"");
    }
    // Into a view of exactly its size, so that the sanitizer sees any write past it.
    static std::array<std::uint16_t, static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT> screen;
    drawFrameInto({screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH}, game);
}

void tryReading(const char* reading, const std::uint8_t* data, std::size_t size) {
    ReplayRecord record;
    if (decodeRecord(data, size, record) != RecordFault::None) {
        return;
    }
    checkRoundTrip(reading, record);
    checkPlay(reading, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tryReading("as it is", data, size);
    if (size > 0) {
        const Bytes sealed = resealed(data, size);
        if (sealed.size() != size || !std::equal(sealed.begin(), sealed.end(), data)) {
            tryReading("sealed afresh", sealed.data(), sealed.size());
        }
    }
    return 0;
}
