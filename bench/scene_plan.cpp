#include "bench/scene_plan.h"

#include <algorithm>

#include "dice/board.h"
#include "render/scene.h"
#include "render/sprite_art.h"

namespace {

constexpr SheetPixels PRISTINE_SHEET = paintSpriteSheet();

// Sprite top-left corners relative to the anchor, as the sprite blits place them.
constexpr Point TOP_OFFSET = {-19, -38};
constexpr Point LEFT_OFFSET = {-19, -28};
constexpr Point RIGHT_OFFSET = {0, -31};
constexpr Point PLAYER_OFFSET = {-19, -38};
constexpr Point PREVIEW_CELL = {9, 5};

struct Planner {
    std::vector<SpriteBlit> blits;

    void add(SheetRect source, Point anchor, Point offset, bool tinted) {
        blits.push_back({source, anchor.x + offset.x, anchor.y + offset.y, tinted});
    }

    static bool sideShows(const Die& d, const Die* neighbour) {
        return neighbour == nullptr || d.state != Resting || neighbour->state != Resting;
    }

    void die(const Die& d, Point cell, const Die* neighbourY, const Die* neighbourX) {
        Point a = cellToScreen(cell.x, cell.y);
        const bool tinted = d.state == Sinking;
        if (d.state != Resting) {
            a = a + d.dieDrawOffset();
        }
        if (sideShows(d, neighbourY)) {
            add(leftSideRect(d.faces[2]), a, LEFT_OFFSET, tinted);
        }
        if (sideShows(d, neighbourX)) {
            add(rightSideRect(d.faces[3]), a, RIGHT_OFFSET, tinted);
        }
        add(topFaceRect(d.faces[0]), a, TOP_OFFSET, tinted);
    }

    void player() {
        Point a = cellToScreen(playerCell.x, playerCell.y);
        std::int32_t lift = 0;
        if (const Die* under = dieAt(playerCell.x, playerCell.y)) {
            lift = MAX_DRAW_OFFSET;
            a = a + under->dieDrawOffset();
        }
        add(PLAYER_RECT, a, Point{PLAYER_OFFSET.x, PLAYER_OFFSET.y - lift}, false);
    }
};

// Screen columns or rows [from, from + length) clipped to [0, limit).
std::int64_t clippedLength(std::int64_t from, std::int64_t length, std::int64_t limit) {
    const std::int64_t lo = std::max<std::int64_t>(from, 0);
    const std::int64_t hi = std::min<std::int64_t>(from + length, limit);
    return hi > lo ? hi - lo : 0;
}

} // namespace

// The anchors of the board's cells and of the preview lie within a few hundred
// pixels of the screen, so plain sums cannot overflow here.
std::vector<SpriteBlit> planScene() {
    Planner plan;
    for (std::int32_t s = 0; s <= 2 * (BOARD_SIZE - 1); ++s) {
        for (std::int32_t x = std::max(0, s - (BOARD_SIZE - 1)); x <= std::min(BOARD_SIZE - 1, s);
             ++x) {
            const std::int32_t y = s - x;
            if (const Die* d = dieAt(x, y)) {
                plan.die(*d, d->cell, dieAt(x, y + 1), dieAt(x + 1, y));
            } else {
                const Point a = cellToScreen(x, y);
                plan.add(topFaceRect(FLOOR_FACE), Point{a.x, a.y + MAX_DRAW_OFFSET}, TOP_OFFSET,
                         false);
            }
            if (playerCell == Point{x, y}) {
                plan.player();
            }
        }
    }
    if (const Die* under = dieAt(playerCell.x, playerCell.y)) {
        plan.die(*under, PREVIEW_CELL, nullptr, nullptr);
    }
    return plan.blits;
}

std::int64_t storedPixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height) {
    std::int64_t total = 0;
    for (const SpriteBlit& b : plan) {
        total += clippedLength(b.x, b.source.w, width) * clippedLength(b.y, b.source.h, height);
    }
    return total;
}

std::int64_t opaquePixels(const std::vector<SpriteBlit>& plan, std::int32_t width,
                          std::int32_t height) {
    std::int64_t total = 0;
    for (const SpriteBlit& b : plan) {
        for (std::int32_t r = 0; r < b.source.h; ++r) {
            for (std::int32_t c = 0; c < b.source.w; ++c) {
                const std::int32_t x = b.x + c;
                const std::int32_t y = b.y + r;
                const auto i =
                    static_cast<std::size_t>((b.source.y + r) * SHEET_WIDTH + b.source.x + c);
                if (x >= 0 && x < width && y >= 0 && y < height && PRISTINE_SHEET[i] != SHEET_KEY) {
                    ++total;
                }
            }
        }
    }
    return total;
}
