// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/game_dump.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <vector>

namespace {

std::string stateText(DieState state) {
    switch (state) {
    case Resting:
        return "resting";
    case Rising:
        return "rising";
    case Sinking:
        return "sinking";
    }
    // A value outside the three states falls out of the switch and is printed as its number, so a
    // game with a damaged die can still be dumped.
    return "in state " + std::to_string(int{state});
}

// 16.16 fixed point in hex, where 0x10000 is one die: 0x8000 reads as half.
std::string fixedText(Fixed16 value) {
    std::ostringstream text;
    // Widened to 64 bits so that the lowest 32-bit value can be negated without overflow. The sign
    // is written apart because hex output would show a negative number as its two's complement:
    // minus half a die reads -0x8000.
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

std::string describe(const Game& game) {
    std::ostringstream out;
    out << "game from " << game.gameStart << " ms, now " << game.gameNow << " ms, "
        << (game.gameOver ? "over" : "not over") << "\n";
    out << "score " << game.score << ", player at (" << game.playerCell.x << ", "
        << game.playerCell.y << ")\n";
    out << "frame timers: last tick " << game.lastTick << " ms, idle " << game.idleTimer
        << " ms at " << game.lastDiceCount << " dice, spawn " << game.spawnTimer << " ms\n";
    // A line per row of the grid, x from 0 to 6: the slot of the die on each
    // cell, '.' for none, '?' for an entry that points outside the pool.
    for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
        out << "grid y " << y << ":";
        for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
            // The grid is stored column by column while the dump goes row by row: the cell (2, 3)
            // is entry 2 * 7 + 3 = 17.
            const std::int32_t slot = game.slotOf(game.grid[static_cast<std::size_t>(x * 7 + y)]);
            out << " ";
            if (slot < 0) {
                out << " .";
            } else if (slot >= MAX_DICE) {
                out << " ?";
            } else {
                // Padded to two characters, as the '.' and '?' are, so that the columns line up.
                out << (slot < 10 ? " " : "") << slot;
            }
        }
        out << "\n";
    }
    out << "live dice: " << game.diceCount << "\n";
    // The line above prints the count as it stands; the loop takes it clamped, so a count below 0
    // or above MAX_DICE never indexes outside the pool.
    const auto live = static_cast<std::size_t>(std::clamp(game.diceCount, 0, MAX_DICE));
    for (std::size_t i = 0; i < live; ++i) {
        const Die& d = game.dicePool[i];
        out << "slot " << i << " at (" << d.cell.x << ", " << d.cell.y << "): faces";
        for (const std::uint8_t face : d.faces) {
            // As an int, since a stream writes a uint8_t as a character.
            out << " " << int{face};
        }
        out << ", " << stateText(d.state) << " since " << d.stateStart << " ms, progress "
            << fixedText(d.progress) << ", chain " << d.chain << "\n";
    }
    return out.str();
}

std::string differences(const Game& expected, const Game& actual) {
    if (expected == actual) {
        return "";
    }
    const std::vector<std::string> want = linesOf(describe(expected));
    const std::vector<std::string> got = linesOf(describe(actual));
    std::ostringstream out;
    // Lines are paired by position up to the longer dump. The dice come last, so an extra die
    // shifts no earlier line and shows up against "(no such line)".
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string none = "(no such line)";
        const std::string& a = i < want.size() ? want[i] : none;
        const std::string& b = i < got.size() ? got[i] : none;
        if (a != b) {
            out << "expected: " << a << "\n  actual: " << b << "\n";
        }
    }
    const std::string text = out.str();
    // A '?' does not tell where its entry points, so unequal games can give equal dumps. The
    // result must still not be "", which means equal.
    return text.empty() ? "grid entries that point outside the pool differ\n" : text;
}

std::array<std::int32_t, MAX_DICE> gridSlots(const Game& game) {
    std::array<std::int32_t, MAX_DICE> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = game.slotOf(game.grid[i]);
    }
    return slots;
}

Game freshGameAt(std::int32_t clockMs) {
    Game game;
    game.gameStart = clockMs;
    game.gameNow = clockMs;
    // After gameNow is set, because lastTick is copied from it.
    restFrameTimers(game);
    return game;
}

void restFrameTimers(Game& game) {
    game.lastTick = game.gameNow;
    game.idleTimer = 0;
    game.lastDiceCount = game.diceCount;
    game.spawnTimer = 0;
}
