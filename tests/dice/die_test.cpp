// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "dice/die.h"

#include <array>
#include <cstdlib>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using Faces = std::array<std::uint8_t, 6>;

// Gives the same faces on each call, so tests use a second fresh die as the expected value for one
// that should not have changed.
Die freshDie() {
    Die d;
    d.initFaces();
    return d;
}

// 1 lies opposite 6, 3 opposite 5 and 2 opposite 4.
int opposite(int face) {
    // Faces count from 1, so entry 0 is only a filler. The argument must lie in 1 to 6.
    constexpr int OPPOSITE[] = {0, 6, 4, 5, 2, 3, 1};
    return OPPOSITE[face];
}

// A die in `state` whose animation began at game time `start`.
Die movingDie(DieState state, std::int32_t start) {
    // Progress is not computed here: a test must call advanceDie or set progress before it reads a
    // height or an offset.
    Die d = freshDie();
    d.state = state;
    d.stateStart = start;
    return d;
}

// Tests one Die at a time, first its faces under rolls, then its animation. Rolls permute the six
// faces, while the animation derives progress from the time since stateStart, and height and draw
// offset from progress. No clock object is involved: the tests pass gameNow in and move it by
// hand. Times are exact, and most expected values are 16.16 fixed point, where 0x10000 is a
// finished animation.
class DieTest : public ::testing::Test {
  protected:
    // Makes the random rolls the same in every run.
    void SetUp() override { std::srand(7); }

    std::int32_t gameNow = 100000; // the game clock the dice are advanced to
};

TEST_F(DieTest, FreshDieHasItsStartingFaces) {
    Die d;
    // A leftover chain value, to show that initFaces clears it along with setting the faces.
    d.chain = 5;
    d.initFaces();
    EXPECT_EQ(d.faces, (Faces{1, 6, 3, 2, 4, 5}));
    EXPECT_EQ(d.chain, 0);
}

TEST_F(DieTest, OneRollFromAFreshDie) {
    // A roll cycles four faces and leaves two in place. DirDown moves the top 1 to entry 2, the 3
    // from there to the bottom, the bottom 6 to entry 5 and the 5 from there to the top; entries 3
    // and 4 keep 2 and 4.
    const struct {
        Direction dir;
        Faces faces;
    } cases[] = {
        {DirDown, {5, 3, 1, 2, 4, 6}},
        {DirRight, {4, 2, 3, 1, 6, 5}},
        {DirLeft, {2, 4, 3, 6, 1, 5}},
        {DirUp, {3, 5, 6, 2, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        Die d = freshDie();
        d.rollDie(c.dir);
        EXPECT_EQ(d.faces, c.faces);
    }
}

TEST_F(DieTest, RollsThatUndoEachOtherRestoreTheFaces) {
    // Four rolls the same way complete the cycle of four faces, and a roll the opposite way
    // reverses one.
    const std::vector<std::vector<Direction>> sequences = {
        {DirDown, DirDown, DirDown, DirDown},
        {DirRight, DirRight, DirRight, DirRight},
        {DirLeft, DirLeft, DirLeft, DirLeft},
        {DirUp, DirUp, DirUp, DirUp},
        {DirDown, DirUp},
        {DirUp, DirDown},
        {DirRight, DirLeft},
        {DirLeft, DirRight},
    };
    for (const auto& sequence : sequences) {
        Die d = freshDie();
        for (const Direction dir : sequence) {
            d.rollDie(dir);
        }
        EXPECT_EQ(d.faces, freshDie().faces)
            << "sequence of " << sequence.size() << " starting " << static_cast<int>(sequence[0]);
    }
}

TEST_F(DieTest, CodesOtherThanTheFourDirectionsDoNotRoll) {
    for (const int code : {0, 1, 6, 255}) {
        Die d = freshDie();
        d.rollDie(static_cast<Direction>(code));
        EXPECT_EQ(d.faces, freshDie().faces) << "code " << code;
    }
}

TEST_F(DieTest, RandomRollsKeepOppositeFacesAndReachAll24Orientations) {
    std::set<std::tuple<int, int, int>> orientations;
    for (int i = 0; i < 2000; ++i) {
        Die d = freshDie();
        // Both parities of roll count: an even count alone reaches only half of them.
        d.randomizeOrientation(20 + i % 2);
        const Faces& f = d.faces;
        ASSERT_EQ(f[1], opposite(f[0])) << "top and bottom";
        ASSERT_EQ(f[5], opposite(f[2])) << "+y and -y";
        ASSERT_EQ(f[4], opposite(f[3])) << "+x and -x";
        // Three faces that are not opposite each other are enough to identify the orientation,
        // since the checks above fix the other three. Six tops with four turns each make 24.
        orientations.insert({f[0], f[2], f[3]});
    }
    EXPECT_EQ(orientations.size(), 24u);
}

TEST_F(DieTest, RandomOrientationDrawsOneRandPerRoll) {
    std::srand(99);
    Die d = freshDie();
    d.randomizeOrientation(20);
    const int next = std::rand();
    // Same seed, twenty draws by hand: the next number agrees only if the 20 rolls took exactly
    // one draw each.
    std::srand(99);
    for (int i = 0; i < 20; ++i) {
        std::rand();
    }
    EXPECT_EQ(std::rand(), next);

    Die untouched = freshDie();
    // A count of zero or less must roll nothing.
    untouched.randomizeOrientation(0);
    untouched.randomizeOrientation(-3);
    EXPECT_EQ(untouched.faces, freshDie().faces);
}

TEST_F(DieTest, ProgressAtTheEndsOfRiseAndSink) {
    // A rise takes 3000 ms and a sink 8000, and progress is elapsed x 0x10000 / duration, cut
    // toward zero. Rising for 1200 ms gives 26214.4, so 0x6666; 1 ms before the start gives -21.8,
    // so -21. Progress is not capped at 0x10000, as the later rows show.
    const struct {
        DieState state;
        std::int32_t elapsedMs;
        Fixed16 progress;
    } cases[] = {
        {Rising, 0, 0},
        {Rising, 1200, 0x6666},
        {Rising, 2999, 0xFFEA},
        {Rising, 3000, 0x10000},
        {Sinking, 7999, 0xFFF7},
        {Sinking, 8000, 0x10000},
        {Sinking, 6031, 0xC0FD},
        {Sinking, 6032, 0xC106},
        {Rising, 32767, 0xAEC1E},
        {Sinking, 32767, 0x4188B},
        {Rising, 32768, 0xAEC33},
        {Sinking, 40000, 0x50000},
        // Started 1 ms after the clock: the die waits below its start.
        {Rising, -1, -21},
        {Sinking, -1, -8},
        {Sinking, -32767, -0x4188B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " at " << c.elapsedMs);
        Die d = movingDie(c.state, gameNow - c.elapsedMs);
        d.advanceDie(gameNow);
        EXPECT_EQ(d.progress, c.progress);
    }
}

TEST_F(DieTest, LongGapsBetweenFramesStillFinishTheAnimation) {
    for (const DieState state : {Rising, Sinking}) {
        for (const std::uint32_t gapMs : {40000u, 1000000u, 0x7FFFFFFFu}) {
            Die d = movingDie(state, 0);
            gameNow = static_cast<std::int32_t>(gapMs);
            d.advanceDie(gameNow);
            // For the longest gap, elapsed x 0x10000 / duration is far beyond 32 bits, so no exact
            // value is expected, only that the animation counts as finished. A result that wrapped
            // could leave the die on the board.
            EXPECT_GE(d.progress, 0x10000) << "state " << int{state} << " gap " << gapMs;
        }
    }
}

TEST_F(DieTest, ElapsedTimeIsCountedAcrossTheClockWrapping) {
    // The start is 2147483148 and the new time 2147484648, past the signed range. Their difference
    // modulo 2^32 is still 1500 ms, half of a rise.
    Die d = movingDie(Rising, 0x7FFFFFFF - 499);
    gameNow = static_cast<std::int32_t>(0x80000000u + 1000u); // 1500 ms later, read as negative
    d.advanceDie(gameNow);
    EXPECT_EQ(d.progress, 0x8000);
}

TEST_F(DieTest, AdvanceDependsOnlyOnTheGameClock) {
    Die d = movingDie(Sinking, gameNow - 500);
    d.advanceDie(gameNow);
    const Fixed16 once = d.progress;
    // Progress is worked out anew from stateStart instead of being added to, so a second advance
    // at the same time changes nothing.
    d.advanceDie(gameNow);
    EXPECT_EQ(d.progress, once);

    Die resting = movingDie(Resting, 0);
    resting.progress = 0x1234;
    resting.advanceDie(gameNow);
    EXPECT_EQ(resting.progress, 0x1234) << "a resting die keeps its stale progress";
}

TEST_F(DieTest, HeightAndLownessAtTheThresholds) {
    // Height drops the low byte of progress, and a die is low below 0x4000. Sinking for 6031 ms
    // gives progress 0xC0FD, cut to 0xC000, so the height is exactly 0x4000 and not low; 1 ms
    // later 0xC106 is cut to 0xC100, leaving 0x3F00. Cutting after the subtraction instead would
    // make the first case 0x3F00 too.
    const struct {
        DieState state;
        std::int32_t elapsedMs;
        Fixed16 height;
        bool low;
    } cases[] = {
        {Rising, 0, 0, true},           {Rising, 749, 0x3F00, true},   {Rising, 750, 0x4000, false},
        {Sinking, 6031, 0x4000, false}, {Sinking, 6032, 0x3F00, true}, {Sinking, 0, 0x10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " at " << c.elapsedMs);
        Die d = movingDie(c.state, gameNow - c.elapsedMs);
        d.advanceDie(gameNow);
        EXPECT_EQ(d.dieHeight(), c.height);
        EXPECT_EQ(d.isDieLow(), c.low);
    }
}

TEST_F(DieTest, RestingDieIgnoresItsStaleProgress) {
    // Progress keeps its last value once a die rests, so height, lowness and offset have to look
    // at the state first.
    for (const Fixed16 stale : {0, 0x8000, 0x10000, 0x7FFFFFFF, -5}) {
        Die d = movingDie(Resting, 0);
        d.progress = stale;
        EXPECT_EQ(d.dieHeight(), 0x10000) << stale;
        EXPECT_FALSE(d.isDieLow()) << stale;
        EXPECT_EQ(d.dieDrawOffset(), (Point{0, 0})) << stale;
    }
}

TEST_F(DieTest, DrawOffsetFollowsTheAnimation) {
    // The full travel is 19 pixels. Halfway is 9.5, rounded down to 9 for the sinking die; the
    // rising die is drawn at 19 less that 9, so at 10.
    const struct {
        DieState state;
        Fixed16 progress;
        std::int32_t offsetY;
    } cases[] = {
        {Rising, 0, 19},      {Rising, 0x8000, 10},   {Rising, 0x10000, 0},   {Sinking, 0, 0},
        {Sinking, 0x8000, 9}, {Sinking, 0x10000, 19}, {Sinking, 0x1000A, 19},
    };
    for (const auto& c : cases) {
        Die d = movingDie(c.state, 0);
        d.progress = c.progress;
        EXPECT_EQ(d.dieDrawOffset(), (Point{0, c.offsetY}))
            << "state " << int{c.state} << " progress " << c.progress;
    }
}

TEST_F(DieTest, SinkingARisingDieLastsAsLongAsItRose) {
    Die d = movingDie(Rising, gameNow - 1200);
    d.advanceDie(gameNow);
    ASSERT_EQ(d.progress, 0x6666);

    d.startSinking(gameNow);
    EXPECT_EQ(d.state, Sinking);
    EXPECT_EQ(d.progress, 0x999A);
    // The start is set back by 8000 - 1200 = 6800 ms, which leaves 1200 ms of sinking. Progress is
    // set separately to 0x10000 - 0x6666, so that the height does not change at the moment of the
    // call.
    EXPECT_EQ(d.stateStart, gameNow - 6800);
    EXPECT_EQ(d.dieHeight(), 0x6700) << "height kept until the next advance";

    gameNow += 16;
    d.advanceDie(gameNow);
    // The advance now uses the start that was set back: 6816 of 8000 ms gives 0xDA1C, cut to
    // 0xDA00, and the height drops from 0x6700 to 0x2600 in a single frame.
    EXPECT_EQ(d.dieHeight(), 0x2600);

    // Together with the 16 ms above this makes 1199 ms after the call, or 7999 ms since
    // stateStart.
    gameNow += 1200 - 16 - 1;
    d.advanceDie(gameNow);
    EXPECT_LT(d.progress, 0x10000) << "1199 ms after the call";
    gameNow += 1;
    d.advanceDie(gameNow);
    EXPECT_GE(d.progress, 0x10000) << "1200 ms after the call";
}

TEST_F(DieTest, StartSinkingARestingDie) {
    Die d = movingDie(Resting, 0);
    // A finished rise leaves this value behind. Were it not cleared, the die would count as fully
    // sunk as soon as it began.
    d.progress = 0x10000;
    d.startSinking(gameNow);
    EXPECT_EQ(d.state, Sinking);
    EXPECT_EQ(d.stateStart, gameNow);
    EXPECT_EQ(d.progress, 0);
    EXPECT_EQ(d.dieHeight(), 0x10000);
}

TEST_F(DieTest, CrushFinishesOnlyASinkingDie) {
    Die sinking = movingDie(Sinking, gameNow - 100);
    sinking.advanceDie(gameNow);
    sinking.crushDie(gameNow);
    EXPECT_EQ(sinking.progress, 0x1000A);
    // The start moves back along with progress, because the next advance computes progress anew.
    // With the old start it would fall back to 100 ms, 0x333; with 9000 ms it becomes 0x12000,
    // past the end.
    EXPECT_EQ(sinking.stateStart, gameNow - 9000);
    EXPECT_EQ(sinking.dieHeight(), 0);
    EXPECT_EQ(sinking.dieDrawOffset(), (Point{0, 19}));
    sinking.advanceDie(gameNow);
    EXPECT_GE(sinking.progress, 0x10000) << "still finished after an advance";

    for (const DieState state : {Resting, Rising}) {
        Die d = movingDie(state, gameNow - 300);
        d.progress = 0x1999;
        d.crushDie(gameNow);
        EXPECT_EQ(d.state, state);
        EXPECT_EQ(d.progress, 0x1999);
        EXPECT_EQ(d.stateStart, gameNow - 300);
    }
}

TEST_F(DieTest, StartSinkingLeavesASinkingDieAlone) {
    Die d = movingDie(Sinking, gameNow - 300);
    // Matches 300 ms of sinking, so a restart would show in both progress and stateStart.
    d.progress = 0x999;
    d.startSinking(gameNow);
    EXPECT_EQ(d.progress, 0x999);
    EXPECT_EQ(d.stateStart, gameNow - 300);
}

TEST_F(DieTest, StartRisingBeginsAtFloorLevel) {
    Die d = movingDie(Resting, 0);
    // A stale value from an earlier animation, which startRising must clear for the die to begin
    // at the floor before its first advance.
    d.progress = 0x4444;
    d.startRising(gameNow);
    EXPECT_EQ(d.state, Rising);
    EXPECT_EQ(d.stateStart, gameNow);
    EXPECT_EQ(d.progress, 0);
    EXPECT_EQ(d.dieHeight(), 0);
    EXPECT_EQ(d.dieDrawOffset(), (Point{0, 19}));
}

TEST_F(DieTest, RecordIs32Bytes) {
    // The size includes padding, so adding, removing or reordering fields can change it.
    EXPECT_EQ(sizeof(Die), 32u);
}

} // namespace
