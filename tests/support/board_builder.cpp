// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/board_builder.h"

#include "dice/board.h"
#include "tests/support/game_dump.h"

// Builds boards for tests straight into a Game's dice pool and grid. buildBoard reads characters
// cell by cell and hands each die to placeDie, which takes its faces from facesShowing. That one
// rolls a fresh die until the wanted top comes up, testing before each roll: 6 takes two rolls,
// while 2 takes all six and is returned untested, as would be a top outside 1 to 6.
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

Die& placeDie(Game& game, std::int32_t x, std::int32_t y, std::uint8_t top, DieState state,
              Fixed16 progress) {
    // The old diceCount is the new die's slot, so the count goes up only after the slot is filled.
    // Nothing here checks for a full pool or a taken cell.
    Die& d = game.dicePool[static_cast<std::size_t>(game.diceCount)];
    d = Die{};
    d.faces = facesShowing(top);
    d.cell.set(x, y);
    d.state = state;
    d.progress = progress;
    d.stateStart = game.gameNow;
    gridEntry(game, d.cell) = &d;
    ++game.diceCount;
    return d;
}

Game buildBoard(const std::vector<std::string>& rows) {
    Game game = freshGameAt(0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            if (c >= '1' && c <= '6') {
                placeDie(game, cx, cy, static_cast<std::uint8_t>(c - '0'), Resting);
            } else if (c >= 'a' && c <= 'f') {
                // 'c' gives 'c' - 'a' + 1 = 3.
                placeDie(game, cx, cy, static_cast<std::uint8_t>(c - 'a' + 1), Rising);
            } else if (c >= 'A' && c <= 'F') {
                placeDie(game, cx, cy, static_cast<std::uint8_t>(c - 'A' + 1), Sinking);
            } else if (c == '*') {
                game.playerCell.set(cx, cy);
            }
        }
    }
    return game;
}
