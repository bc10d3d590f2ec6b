// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/game_state.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <vector>

#include "dice/clock.h"
#include "dice/game_step.h"
#include "tests/support/fake_clock.h"

namespace {

std::size_t cellIndex(Point cell) {
    // Cells run down a column first, so neighbours in y are adjacent: (2, 3) is 2 * 7 + 3 = 17.
    const std::int32_t index = cell.x * BOARD_SIZE + cell.y; // 0 .. 48 for a cell on the board
    return static_cast<std::size_t>(index);
}

// The live slots a loop may visit, whatever a broken count says.
std::size_t liveSlots(const GameSnapshot& s) {
    // Clamped while still signed, because a count of -1 cast straight to size_t would become a
    // huge bound.
    return static_cast<std::size_t>(std::clamp(s.diceCount, 0, MAX_DICE));
}

// The pool slot a grid entry points at, or -1 for none or a pointer outside the pool.
std::int32_t slotOf(const Die* d) {
    // std::less orders any two pointers, while the built-in < promises nothing for pointers into
    // different arrays, which is the case tested here.
    const std::less<const Die*> before;
    if (d == nullptr || before(d, dicePool.data()) || !before(d, dicePool.data() + MAX_DICE)) {
        return -1;
    }
    return static_cast<std::int32_t>(d - dicePool.data());
}

bool sameDie(const Die& a, const Die& b) {
    // These are the same fields describe prints for a die, so a mismatch here also shows up as a
    // differing line in the dump.
    return a.faces == b.faces && a.cell == b.cell && a.state == b.state &&
           a.progress == b.progress && a.stateStart == b.stateStart && a.chain == b.chain;
}

std::string stateText(DieState state) {
    switch (state) {
    case Resting:
        return "resting";
    case Rising:
        return "rising";
    case Sinking:
        return "sinking";
    }
    // Reached only by a value that is none of the three enumerators, so a corrupted state is still
    // printed as its number.
    return "in state " + std::to_string(int{state});
}

// 16.16 fixed point in hex, where 0x10000 is one die: 0x8000 reads as half.
std::string fixedText(Fixed16 value) {
    std::ostringstream text;
    // Widened so that negating the lowest value cannot overflow. The sign is written by hand
    // because std::hex prints a negative number as its unsigned bit pattern: minus one half reads
    // -0x8000.
    const std::int64_t wide = value;
    text << (wide < 0 ? "-0x" : "0x") << std::hex << std::uppercase << (wide < 0 ? -wide : wide);
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

GameSnapshot GameSnapshot::capture() {
    GameSnapshot s;
    // The leading :: reaches the game's globals, since names such as diceCount and grid alone
    // would mean the snapshot's members.
    s.dice = ::dicePool;
    s.diceCount = ::diceCount;
    // Copies the pointers as they are: they still lead into the game's pool, not into s.dice.
    s.grid = ::grid;
    s.playerCell = ::playerCell;
    s.score = ::score;
    s.gameStart = ::gameStart;
    s.gameNow = ::gameNow;
    s.gameOver = ::gameOver;
    s.timers = {::lastTick, ::idleTimer, ::lastDiceCount, ::spawnTimer};
    s.clockMs = fakeClockMs;
    return s;
}

// Writes back each value that capture reads, so a field added to one must be added to the other.
void GameSnapshot::restore() const {
    ::dicePool = dice;
    ::diceCount = diceCount;
    ::grid = grid;
    ::playerCell = playerCell;
    ::score = score;
    ::gameStart = gameStart;
    ::gameNow = gameNow;
    ::gameOver = gameOver;
    ::lastTick = timers.lastTick;
    ::idleTimer = timers.idleTimer;
    ::lastDiceCount = timers.lastDiceCount;
    ::spawnTimer = timers.spawnTimer;
    fakeClockMs = clockMs;
}

// Gives a reference, so a test can assign to the entry. Store a pointer into dicePool, not into
// this snapshot's dice, or slotOf will find no slot for it.
Die*& GameSnapshot::gridEntry(Point cell) {
    return grid[cellIndex(cell)];
}

const Die* GameSnapshot::dieOn(Point cell) const {
    // The stored pointer serves only to find the slot; the die comes from this snapshot's own
    // copy, so it reads as captured even after the game has moved on.
    const std::int32_t slot = slotOf(grid[cellIndex(cell)]);
    return slot < 0 ? nullptr : &dice[static_cast<std::size_t>(slot)];
}

bool operator==(const GameSnapshot& a, const GameSnapshot& b) {
    // Grid entries compare as addresses, which works because both snapshots point into the same
    // pool. The counts are matched here as well, so the loop below can take its bound from a
    // alone.
    if (a.diceCount != b.diceCount || a.grid != b.grid || a.playerCell != b.playerCell ||
        a.score != b.score || a.gameStart != b.gameStart || a.gameNow != b.gameNow ||
        a.gameOver != b.gameOver || a.timers.lastTick != b.timers.lastTick ||
        a.timers.idleTimer != b.timers.idleTimer ||
        a.timers.lastDiceCount != b.timers.lastDiceCount ||
        a.timers.spawnTimer != b.timers.spawnTimer || a.clockMs != b.clockMs) {
        return false;
    }
    for (std::size_t i = 0; i < liveSlots(a); ++i) {
        if (!sameDie(a.dice[i], b.dice[i])) {
            return false;
        }
    }
    return true;
}

bool operator!=(const GameSnapshot& a, const GameSnapshot& b) {
    return !(a == b);
}

std::string describe(const GameSnapshot& s) {
    std::ostringstream out;
    // differences pairs the lines of two dumps by position, so each fact needs a fixed place:
    // eleven lines come before the dice, then one per live slot.
    out << "clock " << s.clockMs << " ms, game from " << s.gameStart << " ms, now " << s.gameNow
        << " ms, " << (s.gameOver ? "over" : "not over") << "\n";
    out << "score " << s.score << ", player at (" << s.playerCell.x << ", " << s.playerCell.y
        << ")\n";
    out << "frame timers: last tick " << s.timers.lastTick << " ms, idle " << s.timers.idleTimer
        << " ms at " << s.timers.lastDiceCount << " dice, spawn " << s.timers.spawnTimer << " ms\n";
    // A line per row of the grid, x from 0 to 6: the slot of the die on each
    // cell, '.' for none, '?' for an entry that points outside the pool.
    for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
        out << "grid y " << y << ":";
        for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
            const Die* d = s.grid[cellIndex(Point{x, y})];
            const std::int32_t slot = slotOf(d);
            out << " ";
            if (d == nullptr) {
                out << " .";
            } else if (slot < 0) {
                out << " ?";
            } else {
                // Slots are padded to two characters to keep the columns aligned: 7 prints as " 7"
                // and 12 as "12".
                out << (slot < 10 ? " " : "") << slot;
            }
        }
        out << "\n";
    }
    out << "live dice: " << s.diceCount << "\n";
    for (std::size_t i = 0; i < liveSlots(s); ++i) {
        const Die& d = s.dice[i];
        out << "slot " << i << " at (" << d.cell.x << ", " << d.cell.y << "): faces";
        for (const std::uint8_t face : d.faces) {
            out << " " << int{face};
        }
        out << ", " << stateText(d.state) << " since " << d.stateStart << " ms, progress "
            << fixedText(d.progress) << ", chain " << d.chain << "\n";
    }
    return out.str();
}

std::string differences(const GameSnapshot& expected, const GameSnapshot& actual) {
    if (expected == actual) {
        return "";
    }
    const std::vector<std::string> want = linesOf(describe(expected));
    const std::vector<std::string> got = linesOf(describe(actual));
    std::ostringstream out;
    // Runs to the longer dump. With 3 dice against 2 there are 14 lines against 13, and the last
    // one is set against "(no such line)".
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string none = "(no such line)";
        const std::string& a = i < want.size() ? want[i] : none;
        const std::string& b = i < got.size() ? got[i] : none;
        if (a != b) {
            out << "expected: " << a << "\n  actual: " << b << "\n";
        }
    }
    const std::string text = out.str();
    // The snapshots are known to differ here, yet the dumps can match: two different pointers
    // outside the pool both print as '?'.
    return text.empty() ? "grid entries that point outside the pool differ\n" : text;
}

void resetGame(std::int32_t clockMs) {
    grid.fill(nullptr);
    dicePool = {};
    diceCount = 0;
    playerCell.set(0, 0);
    score = 0;
    gameOver = false;
    gameStart = clockMs;
    gameNow = clockMs;
    fakeClockMs = static_cast<std::uint32_t>(clockMs);
    // Has to follow the lines above, since it copies gameNow and diceCount into the timers.
    restFrameTimers();
}

void restFrameTimers() {
    lastTick = gameNow;
    idleTimer = 0;
    // Taken from the board at the moment of the call. buildBoard places its dice after resetGame,
    // so there lastDiceCount stays 0 until this is called again.
    lastDiceCount = diceCount;
    spawnTimer = 0;
}
