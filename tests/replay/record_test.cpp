// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "replay/record.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dice/board.h"
#include "dice/game_step.h"
#include "dice/moves.h"
#include "tests/support/fake_clock.h"
#include "tests/support/game_dump.h"

namespace {

constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();

using Bytes = std::vector<std::uint8_t>;

// A pass as a test writes it: its actions and its readings.
struct Pass {
    std::vector<LoopAction> actions;
    std::vector<std::int32_t> readings;
};

ReplayRecord recordOf(const std::vector<Pass>& passes) {
    ReplayRecord r;
    for (const Pass& p : passes) {
        for (const LoopAction a : p.actions) {
            r.actions.push_back({r.passCount(), a});
        }
        r.readings.insert(r.readings.end(), p.readings.begin(), p.readings.end());
        r.passEnds.push_back(static_cast<std::int32_t>(r.readings.size()));
    }
    return r;
}

// The values a record starts from, in a fixed order.
std::vector<std::int32_t> startOf(const ReplayRecord& r) {
    const Game& g = r.startGame;
    const LoopState& l = r.startLoop;
    return {g.gameNow,    g.lastTick,      g.idleTimer,      g.lastDiceCount,        g.spawnTimer,
            l.frameCount, l.fpsProbeStart, l.fpsProbeFrames, l.firstFrameDue ? 1 : 0};
}

void expectSame(const ReplayRecord& a, const ReplayRecord& b) {
    EXPECT_EQ(startOf(a), startOf(b));
    EXPECT_EQ(a.readings, b.readings);
    EXPECT_EQ(a.passEnds, b.passEnds);
    EXPECT_EQ(a.actions, b.actions);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.frameHash, b.frameHash);
}

// A game's worth: a new game, a steady 60 Hz with a stall and a frame in the
// same millisecond, moves, and a probe that reads the clock as it starts and
// reports.
ReplayRecord ordinaryRecord() {
    std::vector<Pass> passes;
    passes.push_back({{LoopAction::NewGame, LoopAction::MoveUp, LoopAction::MoveLeft},
                      {190000, 190001, 190017}});
    std::int32_t ms = 190017;
    for (std::int32_t i = 1; i < 10800; ++i) {
        ms += i == 5000 ? 250 : i == 5001 ? 0 : (i % 3 == 0 ? 16 : 17);
        Pass p{{}, {ms}};
        if (i % 23 == 7) {
            p.actions.push_back(i % 2 == 0 ? LoopAction::MoveDown : LoopAction::MoveRight);
        }
        if (i == 10799) {
            p.actions = {LoopAction::ProbeStart, LoopAction::ProbeReport};
            p.readings = {ms - 14, ms - 8, ms};
        }
        passes.push_back(p);
    }
    ReplayRecord r = recordOf(passes);
    r.startGame.gameNow = 180100;
    r.startGame.lastTick = 180123;
    r.startGame.idleTimer = 4000;
    r.startGame.lastDiceCount = 24;
    r.startGame.spawnTimer = 1500;
    r.startLoop.frameCount = 10500;
    r.startLoop.firstFrameDue = false;
    r.score = 312;
    r.frameHash = 0x0123456789ABCDEFULL;
    return r;
}

Bytes encoded(const ReplayRecord& record) {
    Bytes bytes;
    EXPECT_TRUE(encodeRecord(record, bytes));
    return bytes;
}

RecordFault decoded(const Bytes& bytes) {
    ReplayRecord r;
    return decodeRecord(bytes.data(), bytes.size(), r);
}

void putLeb(Bytes& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void putSigned(Bytes& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    putLeb(out, (u << 1) ^ (0u - (u >> 31)));
}

// A body made by hand, sealed as a record: version, length, CRC-32 all right.
Bytes sealed(const Bytes& body, std::uint8_t version = RECORD_VERSION) {
    Bytes bytes{version};
    putLeb(bytes, body.size());
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::uint32_t crc = crc32Of(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

// The body of a version 2 record with the start state and claim all zero,
// around what lies between: the passes, the readings and the actions.
Bytes bodyAround(const Bytes& passesReadingsAndActions) {
    Bytes body(9, 0); // the start: eight values and the first frame's flag
    body.insert(body.end(), passesReadingsAndActions.begin(), passesReadingsAndActions.end());
    body.push_back(0);             // score
    body.insert(body.end(), 8, 0); // frame hash
    return body;
}

// The same for version 1: the inherited state, seed and start step all zero,
// around the frames and the actions.
Bytes bodyAroundV1(const Bytes& framesAndActions) {
    Bytes body(10, 0); // eight inherited values, the seed and the start step
    body.insert(body.end(), framesAndActions.begin(), framesAndActions.end());
    body.push_back(0);
    body.insert(body.end(), 8, 0);
    return body;
}

TEST(ReplayRecordTest, RoundTripKeepsEveryValue) {
    ReplayRecord extremes =
        recordOf({{{LoopAction::NewGame, LoopAction::ProbeStart}, {MAX32, MIN32, 0, MIN32}},
                  {{}, {}},
                  {{LoopAction::ProbeReport, LoopAction::MoveUp}, {0, -1, MAX32}},
                  {{LoopAction::MoveDown, LoopAction::MoveLeft, LoopAction::MoveRight}, {5}}});
    Game& g = extremes.startGame;
    g.gameNow = MIN32;
    g.lastTick = MAX32;
    g.idleTimer = MIN32;
    g.lastDiceCount = MAX32;
    g.spawnTimer = MIN32;
    extremes.startLoop = {0, MAX32, false, MIN32, MAX32, true};
    extremes.score = MAX32;
    extremes.frameHash = ~std::uint64_t{0};

    const struct {
        const char* name;
        ReplayRecord record;
    } cases[] = {{"an ordinary game", ordinaryRecord()},
                 {"every value at its extremes, a pass without readings", extremes},
                 {"one pass, one reading", recordOf({{{}, {42}}})},
                 {"one pass, nothing", recordOf({{{}, {}}})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = encoded(c.record);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], RECORD_VERSION);
        ReplayRecord back;
        ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), back), RecordFault::None);
        expectSame(c.record, back);
    }
}

TEST(ReplayRecordTest, RunsOfEqualStepsTakeOneEntryEach) {
    std::vector<Pass> passes;
    for (std::int32_t i = 1; i <= 10800; ++i) {
        passes.push_back({{}, {i * 16}});
    }
    ReplayRecord steady = recordOf(passes);
    const std::size_t oneRun = encoded(steady).size();
    EXPECT_LT(oneRun, 40u) << "three minutes at a steady 16 ms";
    // One frame 1 ms late: a step of 17, one of 15, and the steady rest as a
    // run of its own, two bytes each and three for the rest.
    steady.readings[5000] += 1;
    EXPECT_EQ(encoded(steady).size(), oneRun + 7);
    // A pass that reads twice: its count splits the passes' one run in three,
    // and its second reading, a step of 0, a run of readings; five bytes each.
    steady.readings.insert(steady.readings.begin() + 7000, steady.readings[6999]);
    for (std::size_t p = 6999; p < steady.passEnds.size(); ++p) {
        ++steady.passEnds[p];
    }
    EXPECT_EQ(encoded(steady).size(), oneRun + 7 + 10);
}

TEST(ReplayRecordTest, EncodingRefusesWhatNoRecordHolds) {
    ReplayRecord tooLong;
    tooLong.passEnds.assign(static_cast<std::size_t>(MAX_RECORD_PASSES) + 1, 0);
    ReplayRecord unreadReading = ordinaryRecord();
    unreadReading.readings.push_back(0);
    ReplayRecord missingReading = ordinaryRecord();
    missingReading.readings.pop_back();
    ReplayRecord passesBackwards = ordinaryRecord();
    passesBackwards.passEnds[3] = 1;
    ReplayRecord pastTheEnd = ordinaryRecord();
    pastTheEnd.actions.push_back({10800, LoopAction::MoveUp});
    ReplayRecord actionsBackwards = ordinaryRecord();
    actionsBackwards.actions.push_back({3, LoopAction::MoveUp});
    const struct {
        const char* name;
        ReplayRecord record;
    } cases[] = {{"no pass", ReplayRecord{}},
                 {"too many passes", tooLong},
                 {"a reading no pass took", unreadReading},
                 {"a pass's reading missing", missingReading},
                 {"a pass that took fewer than none", passesBackwards},
                 {"an action after the last pass", pastTheEnd},
                 {"actions out of order", actionsBackwards}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes{1, 2, 3};
        EXPECT_FALSE(encodeRecord(c.record, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    for (const LoopAction action : {LoopAction::None, LoopAction::Quit}) {
        SCOPED_TRACE(static_cast<int>(action));
        ReplayRecord r = ordinaryRecord();
        r.actions.push_back({10799, action});
        Bytes bytes;
        EXPECT_FALSE(encodeRecord(r, bytes));
    }
}

TEST(ReplayRecordTest, EveryCutAndEveryFlippedBitIsDamage) {
    const ReplayRecord small = recordOf({{{LoopAction::NewGame}, {90, 91, 100}},
                                         {{LoopAction::MoveRight}, {117}},
                                         {{LoopAction::ProbeStart}, {120, 133}},
                                         {{}, {150}}});
    const Bytes bytes = encoded(small);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
        EXPECT_EQ(decoded(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))),
                  RecordFault::Damaged);
    }
    for (std::size_t bit = 8; bit < bytes.size() * 8; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit) + " flipped");
        Bytes flipped = bytes;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_EQ(decoded(flipped), RecordFault::Damaged);
    }
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(decoded(longer), RecordFault::Damaged);
}

TEST(ReplayRecordTest, OtherVersionsAndSizesAreRefusedUnread) {
    Bytes bytes = encoded(ordinaryRecord());
    for (const std::uint8_t version : {0, 3, 0x81, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(version));
        bytes[0] = version;
        EXPECT_EQ(decoded(bytes), RecordFault::UnknownVersion);
    }
    for (const std::uint8_t version : {OLDEST_RECORD_VERSION, RECORD_VERSION}) {
        Bytes huge(MAX_RECORD_BYTES + 1, 0);
        huge[0] = version;
        EXPECT_EQ(decoded(huge), RecordFault::Damaged);
    }
    EXPECT_EQ(decoded(Bytes{}), RecordFault::Damaged);
}

// Records whose CRC holds but whose content no recorder writes: the reader
// must refuse each without reading past its end or allocating beyond reason.
TEST(ReplayRecordTest, WellSealedNonsenseIsDamage) {
    using B = std::initializer_list<std::uint8_t>;
    // One pass of one reading, 0x20 after 0: passes 1, a run (1 reading, 1
    // pass), a run of readings (step 16, once), no action.
    const Bytes onePass{1, 1, 1, 1, 1, 0x20, 1, 0};
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"the shortest body", sealed({})},
        {"a first-frame flag of 2", [&] {
             Bytes b = bodyAround(onePass);
             b[8] = 2;
             return sealed(b);
         }()},
        {"no pass", sealed(bodyAround(B{0, 0, 0, 0}))},
        {"more passes than a game has", [] {
             Bytes b;
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_PASSES) + 1);
             b.insert(b.end(), {1, 0});
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_PASSES) + 1);
             b.insert(b.end(), {1, 0x20});
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_PASSES) + 1);
             b.push_back(0);
             return sealed(bodyAround(b));
         }()},
        {"more readings than a game takes", [] {
             Bytes b{2, 1};
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_READINGS) / 2 + 1);
             b.push_back(2);
             b.insert(b.end(), {1, 0x20});
             putLeb(b, static_cast<std::uint64_t>(MAX_RECORD_READINGS) + 2);
             b.push_back(0);
             return sealed(bodyAround(b));
         }()},
        {"pass runs that cover too few passes", sealed(bodyAround(B{3, 1, 1, 2, 1, 0x20, 2, 0}))},
        {"pass runs that cover too many passes", sealed(bodyAround(B{2, 1, 1, 3, 1, 0x20, 3, 0}))},
        {"a pass run of no pass", sealed(bodyAround(B{2, 2, 1, 0, 1, 2, 1, 0x20, 2, 0}))},
        {"more pass runs than passes", sealed(bodyAround(B{1, 2, 1, 1, 1, 1, 1, 0x20, 1, 0}))},
        {"reading runs that cover too few", sealed(bodyAround(B{1, 1, 2, 1, 1, 0x20, 1, 0}))},
        {"reading runs that cover too many", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x20, 2, 0}))},
        {"no reading run for a reading", sealed(bodyAround(B{1, 1, 1, 1, 0, 0}))},
        {"a reading run for no reading", sealed(bodyAround(B{1, 1, 0, 1, 1, 0x20, 1, 0}))},
        {"an action past the last pass", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x20, 1, 1, 1, 5}))},
        {"an action of no known code", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x20, 1, 1, 0, 7}))},
        {"an action with version 1's clock bit", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x20, 1, 1,
                                                                     0, 0x08, 0x20}))},
        {"more actions than could fit", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x20, 1, 0x7F, 0, 5}))},
        {"a number over 32 bits", sealed(bodyAround(B{1, 1, 1, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
                                                      1, 0}))},
        {"a number that never ends", sealed(bodyAround(B{1, 1, 1, 1, 1, 0x80, 0x80, 0x80, 0x80,
                                                         0x80, 0x80, 1, 0}))},
        {"bytes after the claim", [&] {
             Bytes b = bodyAround(onePass);
             b.push_back(0);
             return sealed(b);
         }()},
        {"a length that says more than there is", [&] {
             Bytes b = sealed(bodyAround(onePass));
             ++b[1];
             const std::uint32_t crc = crc32Of(b.data(), b.size() - 4);
             for (int i = 0; i < 4; ++i) {
                 b[b.size() - 4 + static_cast<std::size_t>(i)] =
                     static_cast<std::uint8_t>(crc >> (8 * i));
             }
             return b;
         }()},
    };
    ASSERT_EQ(decoded(sealed(bodyAround(onePass))), RecordFault::None)
        << "the hand-made body itself is a record";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.bytes), RecordFault::Damaged);
    }
}

// What a game can make: a pass takes one drain of SDL's queue, 10,000
// events at most, and a game holds MAX_RECORD_ACTIONS in all; version 1's
// records, read with the new game put before their first pass, too. Each
// record made by hand has one pass more than it has actions, one reading a
// pass.
TEST(ReplayRecordTest, ActionsPastWhatAGameMakesAreRefused) {
    constexpr std::int32_t QUEUE = MAX_PASS_ACTIONS;
    constexpr std::int32_t MOST = MAX_RECORD_ACTIONS;
    const struct {
        const char* name;
        std::uint8_t version;
        std::vector<std::int32_t> actionsAPass;
        RecordFault fault;
    } cases[] = {
        {"a full queue in one pass", 2, {QUEUE}, RecordFault::None},
        {"a pass past a full queue", 2, {QUEUE + 1}, RecordFault::CrowdedPass},
        {"a later pass past it", 2, {1, 0, QUEUE + 1}, RecordFault::CrowdedPass},
        {"a game's most", 2, {QUEUE, 0, MOST - QUEUE}, RecordFault::None},
        {"one more", 2, {QUEUE, 0, MOST - QUEUE + 1}, RecordFault::TooManyActions},
        {"version 1: a full queue with the new game", 1, {QUEUE - 1, 1}, RecordFault::None},
        {"version 1: past it with the new game", 1, {QUEUE}, RecordFault::CrowdedPass},
        {"version 1: past it in a later pass", 1, {0, QUEUE + 1}, RecordFault::CrowdedPass},
        {"version 1: a game's most with the new game",
         1,
         {QUEUE - 1, MOST - QUEUE},
         RecordFault::None},
        {"version 1: one more", 1, {QUEUE - 1, MOST - QUEUE + 1}, RecordFault::TooManyActions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto passes = static_cast<std::uint64_t>(c.actionsAPass.size() + 1);
        Bytes between;
        putLeb(between, passes);
        if (c.version == 2) {
            between.push_back(1); // one run of passes that read once
            between.push_back(1);
            putLeb(between, passes);
        }
        between.insert(between.end(), {1, 0x20}); // one run of steps of 16 ms
        putLeb(between, passes);
        std::uint64_t count = 0;
        for (const std::int32_t n : c.actionsAPass) {
            count += static_cast<std::uint64_t>(n);
        }
        putLeb(between, count);
        std::uint8_t sincePrevious = 0;
        for (const std::int32_t n : c.actionsAPass) {
            for (std::int32_t i = 0; i < n; ++i) {
                between.insert(between.end(), {sincePrevious, DirUp});
                sincePrevious = 0;
            }
            ++sincePrevious;
        }
        const Bytes bytes =
            c.version == 2 ? sealed(bodyAround(between)) : sealed(bodyAroundV1(between), 1);
        ReplayRecord read;
        ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), read), c.fault);
        if (c.fault != RecordFault::None) {
            continue;
        }
        // What was read, the encoder writes; with one more action in its
        // first pass, which is full, it refuses.
        Bytes again;
        ASSERT_TRUE(encodeRecord(read, again));
        ReplayRecord back;
        ASSERT_EQ(decodeRecord(again.data(), again.size(), back), RecordFault::None);
        expectSame(read, back);
        read.actions.insert(read.actions.begin(), {0, LoopAction::MoveUp});
        EXPECT_FALSE(encodeRecord(read, again));
    }
}

// Links made before version 2 play as their player played them: pass 0
// opens with the new game, which took the seed and the start; each action
// that read the clock took its reading before the frame's.
TEST(ReplayRecordTest, VersionOneReadsAsItsPlayerPlayedIt) {
    Bytes body;
    for (const std::int32_t inherited : {180123, 4000, 24, 1500, 180100, 170000, 9000, 10500}) {
        putSigned(body, inherited); // the four timers, gameNow, the probe's two, the frame count
    }
    putSigned(body, 190000); // the seed
    putSigned(body, 1);      // gameStart one later
    // Four passes, their frames at steps 16, 17, 17 and 0 from gameStart.
    body.insert(body.end(), {4, 3, 0x20, 1, 0x22, 2, 0, 1});
    // A move in pass 0; in pass 2 the probe's report, which read the clock 3
    // ms after pass 1's frame, and a move; the probe's start in pass 3, which
    // read nothing.
    body.insert(body.end(), {4, 0, 5, 2, 0x09, 6, 0, 2, 1, 0});
    putSigned(body, 77);
    for (int i = 0; i < 8; ++i) {
        body.push_back(static_cast<std::uint8_t>(0x10 + i));
    }
    const Bytes bytes = sealed(body, 1);
    ReplayRecord r;
    ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), r), RecordFault::None);

    EXPECT_EQ(startOf(r),
              (std::vector<std::int32_t>{180100, 180123, 4000, 24, 1500, 10500, 170000, 9000, 0}));
    EXPECT_EQ(r.readings,
              (std::vector<std::int32_t>{190000, 190001, 190017, 190034, 190037, 190051, 190051}));
    EXPECT_EQ(r.passEnds, (std::vector<std::int32_t>{3, 4, 6, 7}));
    const std::vector<RecordedAction> actions = {{0, LoopAction::NewGame},
                                                 {0, LoopAction::MoveUp},
                                                 {2, LoopAction::ProbeReport},
                                                 {2, LoopAction::MoveDown},
                                                 {3, LoopAction::ProbeStart}};
    EXPECT_EQ(r.actions, actions);
    EXPECT_EQ(r.score, 77);
    EXPECT_EQ(r.frameHash, 0x1716151413121110ULL);
    EXPECT_EQ(r.passEndMs(2), 190051);
}

// The version 1 reader holds its records to what that version's writer made.
TEST(ReplayRecordTest, WellSealedVersionOneNonsenseIsDamage) {
    using B = std::initializer_list<std::uint8_t>;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"the shortest body", sealed({}, 1)},
        {"no pass", sealed(bodyAroundV1(B{0, 0, 0}), 1)},
        {"runs that cover too few passes", sealed(bodyAroundV1(B{3, 1, 0x20, 2, 0}), 1)},
        {"runs that cover too many passes", sealed(bodyAroundV1(B{2, 1, 0x20, 3, 0}), 1)},
        {"a run of no pass", sealed(bodyAroundV1(B{2, 2, 0x20, 0, 0x20, 2, 0}), 1)},
        {"more runs than passes", sealed(bodyAroundV1(B{1, 2, 0x20, 1, 0x20, 1, 0}), 1)},
        {"an action past the last pass", sealed(bodyAroundV1(B{1, 1, 0x20, 1, 1, 1, 5}), 1)},
        {"an action of no known code", sealed(bodyAroundV1(B{1, 1, 0x20, 1, 1, 0, 7}), 1)},
        {"a new game, which no version 1 record holds",
         sealed(bodyAroundV1(B{1, 1, 0x20, 1, 1, 0, 6}), 1)},
        {"an action byte with stray bits", sealed(bodyAroundV1(B{1, 1, 0x20, 1, 1, 0, 0x15}), 1)},
        {"more actions than could fit", sealed(bodyAroundV1(B{1, 1, 0x20, 1, 0x7F, 0, 5}), 1)},
        {"a reading cut short", sealed(bodyAroundV1(B{1, 1, 0x20, 1, 1, 0, 0x09}), 1)},
    };
    ASSERT_EQ(decoded(sealed(bodyAroundV1(B{1, 1, 0x20, 1, 0}), 1)), RecordFault::None)
        << "the hand-made body itself is a record";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded(c.bytes), RecordFault::Damaged);
    }
}

// What a record leaves out of its start, a new game deals afresh: from the
// state a link keeps, the new game (by N, or the first frame's) and what
// follows are the same as from the whole state the game was in.
TEST(ReplayRecordTest, TheStartKeepsAllThatANewGameTakesOver) {
    FakeClock clock{5000};
    Game played;
    startFirstGame(played, clock);
    for (std::uint32_t ms = 5016; ms < 200000; ms += 1000) {
        clock.ms = ms;
        stepGame(played, clock);
        movePlayer(played, ms % 3000 == 16 ? DirUp : DirRight);
    }
    ASSERT_TRUE(played.gameOver) << "which no link keeps, and a new game clears";

    // The new game, then a while of frames and moves.
    const auto playOn = [](Game game, bool firstFrame) {
        FakeClock clock{250000};
        if (firstFrame) {
            startFirstGame(game, clock);
        } else {
            newGame(game, clock);
        }
        for (int frame = 0; frame < 40; ++frame) {
            clock.ms += 300;
            stepGame(game, clock);
            movePlayer(game, frame % 2 == 0 ? DirLeft : DirDown);
        }
        return game;
    };

    for (const bool firstFrameDue : {false, true}) {
        SCOPED_TRACE(firstFrameDue ? "the first frame's game" : "a game by N");
        ReplayRecord r = recordOf({{{}, {}}});
        r.startGame = played;
        r.startLoop = {4321, 77, false, 3000, 12, firstFrameDue};
        const Bytes bytes = encoded(r);
        ReplayRecord back;
        ASSERT_EQ(decodeRecord(bytes.data(), bytes.size(), back), RecordFault::None);
        EXPECT_EQ(back.startLoop.frameCount, 77);
        EXPECT_EQ(back.startLoop.fpsProbeStart, 3000);
        EXPECT_EQ(back.startLoop.fpsProbeFrames, 12);
        EXPECT_EQ(back.startLoop.firstFrameDue, firstFrameDue);

        EXPECT_EQ(playOn(back.startGame, firstFrameDue), playOn(r.startGame, firstFrameDue));
    }
}

TEST(ReplayRecordTest, ChecksumIsTheKnownOne) {
    const std::string check = "123456789";
    EXPECT_EQ(crc32Of(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()),
              0xCBF43926u);
}

} // namespace
