// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/replay_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();

using Bytes = std::vector<std::uint8_t>;

// The four-iterator form of std::equal also compares the lengths. clockMs counts only where
// readsClock is set: for other actions its value has no meaning and need not survive a round trip.
bool sameActions(const std::vector<RecordedAction>& a, const std::vector<RecordedAction>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecordedAction& x, const RecordedAction& y) {
                          return x.pass == y.pass && x.action == y.action &&
                                 x.readsClock == y.readsClock &&
                                 (!x.readsClock || x.clockMs == y.clockMs);
                      });
}

void expectSame(const ReplayRecord& a, const ReplayRecord& b) {
    const InheritedState& x = a.inherited;
    const InheritedState& y = b.inherited;
    // Gathering the eight values into vectors makes a failure print both states whole. The two
    // lists must name the fields in the same order.
    EXPECT_EQ(
        std::vector<std::int32_t>({x.lastTick, x.idleTimer, x.lastDiceCount, x.spawnTimer,
                                   x.gameNow, x.fpsProbeStart, x.fpsProbeFrames, x.frameCount}),
        std::vector<std::int32_t>({y.lastTick, y.idleTimer, y.lastDiceCount, y.spawnTimer,
                                   y.gameNow, y.fpsProbeStart, y.fpsProbeFrames, y.frameCount}));
    EXPECT_EQ(a.seedMs, b.seedMs);
    EXPECT_EQ(a.startMs, b.startMs);
    EXPECT_EQ(a.frameMs, b.frameMs);
    EXPECT_TRUE(sameActions(a.actions, b.actions));
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.frameHash, b.frameHash);
}

// A game's worth: a steady 60 Hz with a stall and a frame in the same
// millisecond, moves, and a probe that reads the clock as it starts and
// reports.
ReplayRecord ordinaryRecord() {
    ReplayRecord r;
    r.inherited = {180123, 4000, 24, 1500, 180100, -1, -1, 10500};
    r.seedMs = 190000;
    r.startMs = 190001;
    std::int32_t ms = r.startMs;
    for (std::int32_t i = 0; i < 10800; ++i) {
        // Steps of 16, 17 and 17 ms average 16.67 ms, which is 60 Hz, so 10800 passes last about
        // three minutes. The stall and the zero step break up the pattern at passes 5000 and 5001.
        ms += i == 5000 ? 250 : i == 5001 ? 0 : (i % 3 == 0 ? 16 : 17);
        r.frameMs.push_back(ms);
    }
    // Two actions in one pass: their order within the pass has to survive as well.
    r.actions.push_back({0, LoopAction::MoveUp, false, 0});
    r.actions.push_back({0, LoopAction::MoveLeft, false, 0});
    // The stride of 23 is odd, so the passes alternate between odd and even and the moves between
    // right and down: 7 right, 30 down, 53 right.
    for (std::int32_t pass = 7; pass < 10800; pass += 23) {
        r.actions.push_back(
            {pass, pass % 2 == 0 ? LoopAction::MoveDown : LoopAction::MoveRight, false, 0});
    }
    // Pass 10799 is the last. Its step is 17 ms, so readings 3 and 9 ms after the frame before it
    // fall between the two frames, and differ from both frame times.
    r.actions.push_back({10799, LoopAction::ProbeStart, true, r.frameMs[10798] + 3});
    r.actions.push_back({10799, LoopAction::ProbeReport, true, r.frameMs[10798] + 9});
    r.score = 312;
    // Eight different bytes, so one that is lost or out of place changes the value.
    r.frameHash = 0x0123456789ABCDEFULL;
    return r;
}

Bytes encoded(const ReplayRecord& record) {
    Bytes bytes;
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks can't be used in a function
    // that returns a value.
    EXPECT_TRUE(encodeRecord(record, bytes));
    return bytes;
}

RecordFault decoded(const Bytes& bytes) {
    ReplayRecord r;
    return decodeRecord(bytes.data(), bytes.size(), r);
}

// Writes seven bits to a byte, lowest first, with the top bit set on all but the last. 300 becomes
// 0xAC 0x02: the low seven bits are 0x2C, and 300 >> 7 is 2. Zero still takes one byte.
void putLeb(Bytes& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// A body made by hand, sealed as a record: version, length, CRC-32 all right.
Bytes sealed(const Bytes& body, std::uint8_t version = RECORD_VERSION) {
    Bytes bytes{version};
    putLeb(bytes, body.size());
    bytes.insert(bytes.end(), body.begin(), body.end());
    // The checksum covers the version and the length as well as the body, and is appended low byte
    // first.
    const std::uint32_t crc = crc32Of(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

// The body of a record with the inherited state, readings and claim all zero,
// around what lies between: the frames and the actions.
Bytes bodyAround(const Bytes& framesAndActions) {
    // Each of these zeros is a number in its one-byte form. Around the five bytes {1, 1, 0x20, 1,
    // 0} the body comes to 10 + 5 + 1 + 8 = 24 bytes.
    Bytes body(10, 0); // eight inherited values, the seed and the start step
    body.insert(body.end(), framesAndActions.begin(), framesAndActions.end());
    body.push_back(0);             // score
    body.insert(body.end(), 8, 0); // frame hash
    return body;
}

TEST(ReplayRecordTest, RoundTripKeepsEveryValue) {
    ReplayRecord extremes;
    // Lowest and highest alternate, so neighbours that changed places would show, as would a value
    // cut below 32 bits.
    extremes.inherited = {MIN32, MAX32, MIN32, MAX32, MIN32, MAX32, MIN32, MAX32};
    extremes.seedMs = MAX32;
    extremes.startMs = MIN32; // one step past the seed, across the wrap
    // Covers a step forwards across the wrap, a repeated reading and a step back from 0 to -1.
    extremes.frameMs = {MAX32, MIN32, 0, 0, -1, MAX32};
    extremes.actions = {{0, LoopAction::ProbeStart, true, MIN32},
                        {0, LoopAction::ProbeReport, true, MAX32},
                        {5, LoopAction::MoveUp, false, 0}};
    extremes.score = MAX32;
    extremes.frameHash = ~std::uint64_t{0};

    ReplayRecord single;
    single.frameMs = {42};

    const struct {
        const char* name;
        ReplayRecord record;
    } cases[] = {{"an ordinary game", ordinaryRecord()},
                 {"every value at its extremes", extremes},
                 {"one pass, nothing else", single}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = encoded(c.record);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], RECORD_VERSION);
        ReplayRecord back;
        // Stops here on a fault, since the record would then have nothing worth comparing.
        ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), back), RecordFault::None);
        expectSame(c.record, back);
    }
}

TEST(ReplayRecordTest, RunsOfEqualStepsTakeOneEntryEach) {
    ReplayRecord steady;
    for (std::int32_t i = 1; i <= 10800; ++i) {
        steady.frameMs.push_back(i * 16);
    }
    const std::size_t oneRun = encoded(steady).size();
    EXPECT_LT(oneRun, 40u) << "three minutes at a steady 16 ms";
    // One frame 1 ms late: a step of 17, one of 15, and the steady rest as a
    // run of its own, two bytes each and three for the rest.
    steady.frameMs[5000] += 1;
    // Pass 5000 takes the step of 17, pass 5001 the one of 15, and 5798 equal steps remain: 2 + 2
    // + 3 = 7 bytes. The first run shrinks from 10800 to 5000, but both lengths take two bytes, so
    // its entry keeps its size.
    EXPECT_EQ(encoded(steady).size(), oneRun + 7);
}

TEST(ReplayRecordTest, EncodingRefusesWhatNoRecordHolds) {
    ReplayRecord none;
    ReplayRecord tooLong;
    tooLong.frameMs.assign(static_cast<std::size_t>(MAX_RECORD_PASSES) + 1, 0);
    ReplayRecord pastTheEnd = ordinaryRecord();
    // Passes count from 0, so with 10800 of them the last is 10799 and this is the first number
    // out of range.
    pastTheEnd.actions.push_back({10800, LoopAction::MoveUp, false, 0});
    ReplayRecord backwards = ordinaryRecord();
    // Pass 3 exists, but it follows actions of pass 10799; actions must be in order of their
    // passes.
    backwards.actions.push_back({3, LoopAction::MoveUp, false, 0});
    const struct {
        const char* name;
        ReplayRecord record;
    } cases[] = {{"no pass", none},
                 {"too many passes", tooLong},
                 {"an action after the last pass", pastTheEnd},
                 {"actions out of order", backwards}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the check below shows that a refusal empties the output instead of
        // leaving old bytes that could pass for a record.
        Bytes bytes{1, 2, 3};
        EXPECT_FALSE(encodeRecord(c.record, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    for (const LoopAction action : {LoopAction::None, LoopAction::Quit, LoopAction::NewGame}) {
        SCOPED_TRACE(static_cast<int>(action));
        ReplayRecord r = ordinaryRecord();
        // The pass is valid and in order, so the refusal can come from the action alone.
        r.actions.push_back({10799, action, false, 0});
        Bytes bytes;
        EXPECT_FALSE(encodeRecord(r, bytes));
    }
}

TEST(ReplayRecordTest, EveryCutAndEveryFlippedBitIsDamage) {
    ReplayRecord small;
    small.frameMs = {100, 117, 133, 150};
    small.actions = {{1, LoopAction::MoveRight, false, 0}, {2, LoopAction::ProbeStart, true, 120}};
    small.score = 9;
    const Bytes bytes = encoded(small);
    // Starts at size 0 and stops one byte short of the whole record.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
        EXPECT_EQ(decoded(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))),
                  RecordFault::Damaged);
    }
    // Starts at bit 8 because the first byte is the version, and a change there is reported as
    // UnknownVersion. The flips reach the length and the checksum itself too.
    for (std::size_t bit = 8; bit < bytes.size() * 8; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit) + " flipped");
        Bytes flipped = bytes;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_EQ(decoded(flipped), RecordFault::Damaged);
    }
    // Even a zero byte behind the checksum counts, so the length must account for the whole input.
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(decoded(longer), RecordFault::Damaged);
}

TEST(ReplayRecordTest, OtherVersionsAndSizesAreRefusedUnread) {
    Bytes bytes = encoded(ordinaryRecord());
    for (const std::uint8_t version : {0, 2, 0x81, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(version));
        // The checksum is left as it was and no longer fits, so the answer UnknownVersion shows
        // that the version is judged before it.
        bytes[0] = version;
        EXPECT_EQ(decoded(bytes), RecordFault::UnknownVersion);
    }
    // One byte over the limit, with the right version, so the answer can't come from the version
    // check.
    Bytes huge(MAX_RECORD_BYTES + 1, 0);
    huge[0] = RECORD_VERSION;
    EXPECT_EQ(decoded(huge), RecordFault::Damaged);
    // There is no first byte here to take a version from, and data() of an empty vector may be
    // null, so the size has to be looked at first.
    EXPECT_EQ(decoded(Bytes{}), RecordFault::Damaged);
}

// Records whose CRC holds but whose content no recorder writes: the reader
// must refuse each without reading past its end or allocating beyond reason.
TEST(ReplayRecordTest, WellSealedNonsenseIsDamage) {
    const auto frames = [](std::initializer_list<std::uint8_t> b) { return Bytes(b); };
    // Between the zeros the bytes are the number of passes, the number of runs, a step and a
    // length for each run, then the number of actions and, for each, a pass step and an action
    // byte. {3, 1, 0x20, 2, 0} thus claims 3 passes while its one run covers 2.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"the shortest body", sealed({})},
        {"no pass", sealed(bodyAround(frames({0, 0, 0})))},
        {"more passes than a game has", [] {
             // The single run covers exactly the passes claimed, so the count over the limit is
             // the one thing wrong.
             Bytes b;
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_PASSES) + 1);
             b.insert(b.end(), {1, 0});
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_PASSES) + 1);
             b.push_back(0);
             return sealed(bodyAround(b));
         }()},
        {"runs that cover too few passes", sealed(bodyAround(frames({3, 1, 0x20, 2, 0})))},
        {"runs that cover too many passes", sealed(bodyAround(frames({2, 1, 0x20, 3, 0})))},
        {"a run of no pass", sealed(bodyAround(frames({2, 2, 0x20, 0, 0x20, 2, 0})))},
        {"more runs than passes", sealed(bodyAround(frames({1, 2, 0x20, 1, 0x20, 1, 0})))},
        {"an action past the last pass", sealed(bodyAround(frames({1, 1, 0x20, 1, 1, 1, 5})))},
        {"an action of no known code", sealed(bodyAround(frames({1, 1, 0x20, 1, 1, 0, 6})))},
        {"an action byte with stray bits", sealed(bodyAround(frames({1, 1, 0x20, 1, 1, 0, 0x15})))},
        {"more actions than could fit", sealed(bodyAround(frames({1, 1, 0x20, 1, 0x7F, 0, 5})))},
        {"a number over 32 bits", sealed(bodyAround(frames({1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
                                                             1, 0})))},
        {"a number that never ends", sealed(bodyAround(frames({1, 1, 0x80, 0x80, 0x80, 0x80, 0x80,
                                                                0x80, 1, 0})))},
        {"bytes after the claim", [] {
             // The extra byte goes in before sealing, so length and checksum both fit and just the
             // end of the claim gives it away.
             Bytes b = bodyAround(Bytes{1, 1, 0x20, 1, 0});
             b.push_back(0);
             return sealed(b);
         }()},
        {"a length that says more than there is", [] {
             // The body's 24 bytes fit a one-byte length at b[1], which becomes 25. The checksum
             // is then made anew over all but its own four bytes, so it can't be what refuses the
             // record.
             Bytes b = sealed(bodyAround(Bytes{1, 1, 0x20, 1, 0}));
             ++b[1];
             const std::uint32_t crc = crc32Of(b.data(), b.size() - 4);
             for (int i = 0; i < 4; ++i) {
                 b[b.size() - 4 + static_cast<std::size_t>(i)] =
                     static_cast<std::uint8_t>(crc >> (8 * i));
             }
             return b;
         }()},
    };
    // Without this, a mistake in the hand-made layout could have the rows below refused for the
    // wrong reason.
    ASSERT_EQ(decoded(sealed(bodyAround(Bytes{1, 1, 0x20, 1, 0}))), RecordFault::None)
        << "the hand-made body itself is a record";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.bytes), RecordFault::Damaged);
    }
}

TEST(ReplayRecordTest, ChecksumAndFrameHashAreTheKnownOnes) {
    // The usual check input for CRC-32, whose published result is the constant below.
    const std::string check = "123456789";
    EXPECT_EQ(crc32Of(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()),
              0xCBF43926u);
    // Two pixels, low bytes first; the third of each row is padding and not read.
    std::array<std::uint16_t, 6> pixels = {0x3412, 0x7856, 0xFFFF, 0x3412, 0x7856, 0x0000};
    const std::array<std::uint8_t, 8> bytes = {0x12, 0x34, 0x56, 0x78, 0x12, 0x34, 0x56, 0x78};
    // 64-bit FNV-1a worked out by hand: each byte is XORed in before the multiplication, and the
    // product wraps modulo 2^64.
    std::uint64_t fnv = 0xCBF29CE484222325ULL;
    for (const std::uint8_t b : bytes) {
        fnv = (fnv ^ b) * 0x100000001B3ULL;
    }
    // Two wide, two high, with rows 3 pixels apart. The padding is 0xFFFF in one row and 0 in the
    // other, so hashing it would change the result.
    EXPECT_EQ(frameHashOf({pixels.data(), 2, 2, 3}), fnv);
}

} // namespace
