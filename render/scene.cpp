// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/scene.h"

#include <algorithm>

#include "dice/board.h"
#include "dice/game.h"
#include "dice/wrap_math.h"
#include "render/image_view.h"
#include "render/sprite_sheet.h"

namespace {

// A die's height on the screen: its sides, the floor tile's drop below the
// anchor and the figure's lift onto a die. A die sunk this far shows its top
// where the floor tile is.
constexpr std::int32_t DIE_HEIGHT_PX = MAX_DRAW_OFFSET;
constexpr Point PREVIEW_CELL = {9, 5}; // off the board, to its lower right

// Saturated: a far-off cell or anchor stays far off instead of wrapping.
Point moved(Point a, Point by) {
    return Point{saturatingAdd(a.x, by.x), saturatingAdd(a.y, by.y)};
}

// A side between two resting dice is covered by the neighbour, so it is left out.
bool sideShows(const Die& d, const Die* neighbour) {
    return neighbour == nullptr || d.state != Resting || neighbour->state != Resting;
}

SpriteBlit withTint(SpriteBlit b, bool tint) {
    b.tinted = tint;
    return b;
}

// The scene hands each sprite to a sink, which draws it at once or lists it:
// one walk for both, so the list is exactly what the drawing does.
struct DrawAtOnce {
    void operator()(const SpriteBlit& b) const { drawBlit(b); }
};

template <class Sink>
void dieSprites(const Die& d, Point cell, const Die* neighbourY, const Die* neighbourX,
                const Sink& sink) {
    Point a = cellToScreen(cell.x, cell.y);
    const bool sinking = d.state == Sinking; // all three of its sprites red
    if (d.state != Resting) {
        a = moved(a, d.dieDrawOffset());
    }
    if (sideShows(d, neighbourY)) {
        sink(withTint(leftSideBlit(d.faces[2], a.x, a.y), sinking));
    }
    if (sideShows(d, neighbourX)) {
        sink(withTint(rightSideBlit(d.faces[3], a.x, a.y), sinking));
    }
    sink(withTint(topFaceBlit(d.faces[0], a.x, a.y), sinking));
}

template <class Sink> void playerSprite(const Game& game, const Sink& sink) {
    const Point cell = game.playerCell;
    Point a = cellToScreen(cell.x, cell.y);
    std::int32_t lift = 0;
    if (const Die* under = dieAt(game, cell.x, cell.y)) {
        lift = DIE_HEIGHT_PX;
        a = moved(a, under->dieDrawOffset()); // rides up and down with its die
    }
    sink(playerBlit(a.x, a.y, lift));
}

template <class Sink> void sceneSprites(const Game& game, const Sink& sink) {
    // Back to front by diagonals x + y = s; within one, x rises and y falls.
    // Whatever is drawn later covers what lies behind it.
    for (std::int32_t s = 0; s <= 2 * (BOARD_SIZE - 1); ++s) {
        for (std::int32_t x = std::max(0, s - (BOARD_SIZE - 1)); x <= std::min(BOARD_SIZE - 1, s);
             ++x) {
            const std::int32_t y = s - x;
            const Die* d = dieAt(game, x, y);
            if (d == nullptr) {
                // Lowered by a die's height: its bottom row is that of a die's sides.
                const Point a = cellToScreen(x, y);
                sink(topFaceBlit(FLOOR_FACE, a.x, saturatingAdd(a.y, DIE_HEIGHT_PX)));
            } else {
                dieSprites(*d, d->cell, dieAt(game, x, y + 1), dieAt(game, x + 1, y), sink);
            }
            if (game.playerCell == Point{x, y}) {
                playerSprite(game, sink);
            }
        }
    }

    // The die under the player once more, whole, beside the board.
    if (const Die* under = dieAt(game, game.playerCell.x, game.playerCell.y)) {
        dieSprites(*under, PREVIEW_CELL, nullptr, nullptr, sink);
    }
}

} // namespace

Point cellToScreen(std::int32_t x, std::int32_t y) {
    const std::int32_t w = screenView.width;
    const std::int32_t h = screenView.height;
    // One step in +x is (+18, +8) on the screen, one in +y (-14, +11).
    return Point{saturatingAdd(w / 2 - 10, 18 * std::int64_t{x} - 14 * std::int64_t{y}),
                 saturatingAdd(h / 4, 8 * std::int64_t{x} + 11 * std::int64_t{y})};
}

void drawDie(const Die* d, Point cell, const Die* neighbourY, const Die* neighbourX) {
    if (d != nullptr) {
        dieSprites(*d, cell, neighbourY, neighbourX, DrawAtOnce{});
    }
}

void drawPlayer(const Game& game) {
    playerSprite(game, DrawAtOnce{});
}

void drawScene(const Game& game) {
    sceneSprites(game, DrawAtOnce{});
}

std::vector<SpriteBlit> sceneBlits(const Game& game) {
    std::vector<SpriteBlit> blits;
    sceneSprites(game, [&blits](const SpriteBlit& b) { blits.push_back(b); });
    return blits;
}
