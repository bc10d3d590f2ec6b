#include "render/scene.h"

#include <algorithm>

#include "dice/board.h"
#include "dice/wrap_math.h"
#include "render/blit.h"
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

} // namespace

Point cellToScreen(std::int32_t x, std::int32_t y) {
    const std::int32_t w = screenView.width;
    const std::int32_t h = screenView.height;
    // One step in +x is (+18, +8) on the screen, one in +y (-14, +11).
    return Point{saturatingAdd(w / 2 - 10, 18 * std::int64_t{x} - 14 * std::int64_t{y}),
                 saturatingAdd(h / 4, 8 * std::int64_t{x} + 11 * std::int64_t{y})};
}

void drawDie(const Die* d, const Die* neighbourY, const Die* neighbourX) {
    if (d == nullptr) {
        return;
    }
    Point a = cellToScreen(d->cell.x, d->cell.y);
    if (d->state == Sinking) {
        tintRed = true;
    }
    if (d->state != Resting) {
        a = moved(a, d->dieDrawOffset());
    }
    if (sideShows(*d, neighbourY)) {
        drawLeftSide(d->faces[2], a.x, a.y);
    }
    if (sideShows(*d, neighbourX)) {
        drawRightSide(d->faces[3], a.x, a.y);
    }
    drawTopFace(d->faces[0], a.x, a.y);
    tintRed = false;
}

void drawPlayer() {
    Point a = cellToScreen(playerCell.x, playerCell.y);
    std::int32_t lift = 0;
    if (const Die* under = dieAt(playerCell.x, playerCell.y)) {
        lift = DIE_HEIGHT_PX;
        a = moved(a, under->dieDrawOffset()); // rides up and down with its die
    }
    drawPlayerSprite(a.x, a.y, lift);
}

void drawScene() {
    // Back to front by diagonals x + y = s; within one, x rises and y falls.
    // Whatever is drawn later covers what lies behind it.
    for (std::int32_t s = 0; s <= 2 * (BOARD_SIZE - 1); ++s) {
        for (std::int32_t x = std::max(0, s - (BOARD_SIZE - 1)); x <= std::min(BOARD_SIZE - 1, s);
             ++x) {
            const std::int32_t y = s - x;
            const Die* d = dieAt(x, y);
            if (d == nullptr) {
                // Lowered by a die's height: its bottom row is that of a die's sides.
                const Point a = cellToScreen(x, y);
                drawTopFace(FLOOR_FACE, a.x, saturatingAdd(a.y, DIE_HEIGHT_PX));
            } else {
                drawDie(d, dieAt(x, y + 1), dieAt(x + 1, y));
            }
            if (playerCell == Point{x, y}) {
                drawPlayer();
            }
        }
    }

    // The die under the player once more, whole, beside the board.
    if (Die* under = dieAt(playerCell.x, playerCell.y)) {
        const Point cell = under->cell;
        under->cell = PREVIEW_CELL;
        drawDie(under, nullptr, nullptr);
        under->cell = cell;
    }
}
