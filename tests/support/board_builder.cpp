// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/board_builder.h"

#include "dice/clock.h"
#include "tests/support/game_state.h"

// Sets up a game position for a test from rows of text. buildBoard resets the game, then turns
// each die character into a placeDie call, which fills the next pool slot, links it from the grid
// and raises diceCount. The faces come from facesShowing, which rolls a fresh die until the wanted
// top is up; 2 is reached by the last roll, so it is returned untested when the list runs out.
std::array<std::uint8_t, 6> facesShowing(std::uint8_t top) {
    Die d;
    d.initFaces();
    // The tops along these rolls: 1, 5, 6, 3, 4, 3, 2.
    for (const Direction dir : {DirDown, DirDown, DirDown, DirRight, DirLeft, DirLeft}) {
        if (d.faces[0] == top) {
            break;
        }
        d.rollDie(dir);
    }
    return d.faces;
}

Die& placeDie(std::int32_t x, std::int32_t y, std::uint8_t top, DieState state, Fixed16 progress) {
    Die& d = dicePool[static_cast<std::size_t>(diceCount)];
    d = Die{};
    d.faces = facesShowing(top);
    d.cell.set(x, y);
    d.state = state;
    d.progress = progress;
    d.stateStart = gameNow;
    gridEntry(d.cell) = &d;
    ++diceCount;
    return d;
}

void buildBoard(const std::vector<std::string>& rows) {
    // Must come first: placeDie appends at diceCount and stamps gameNow, and this sets both.
    resetGame();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            if (c >= '1' && c <= '6') {
                placeDie(cx, cy, static_cast<std::uint8_t>(c - '0'), Resting);
            } else if (c >= 'a' && c <= 'f') {
                // 'c' gives 2 + 1, a rising die with 3 on top.
                placeDie(cx, cy, static_cast<std::uint8_t>(c - 'a' + 1), Rising);
            } else if (c >= 'A' && c <= 'F') {
                placeDie(cx, cy, static_cast<std::uint8_t>(c - 'A' + 1), Sinking);
            } else if (c == '*') {
                playerCell.set(cx, cy);
            }
        }
    }
}
