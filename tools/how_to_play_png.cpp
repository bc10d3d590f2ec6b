// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Build tool: draws the web page's How to play pictures with the game's own
// rules and renderer. Each is a small board before a move and after it, side
// by side with an arrow between: the move is the game's own (movePlayer), and
// so is what follows it (a group sinking, the ones rule).
//   how_to_play_png DIR   writes DIR/how-roll.png, how-push.png, how-group.png
//                         and how-ones.png

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dice/board.h"
#include "dice/game.h"
#include "dice/game_step.h"
#include "dice/moves.h"
#include "render/image_view.h"
#include "render/scene.h"
#include "render/sprite_sheet.h"
#include "render/window_size.h"
#include "tools/png_writer.h"

namespace {

constexpr std::int32_t ARROW_GAP = 20; // between the two boards, the arrow in its middle
constexpr std::int32_t MARGIN = 5;     // of floor around what the picture shows
// How long after the move the second board is drawn: long enough for a group
// to have sunk a little.
constexpr std::int32_t AFTER_MS = 2500;

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0; // one past, as the bottom
    std::int32_t bottom = 0;
};

// One picture: its file, the board from one string per row y = 0 .. 6 (one
// character per cell x = 0 .. 6: '.' empty, '1'..'6' a resting die with that
// top, 'A'..'F' a sinking one), the player's cell (on a die or the floor), the
// move, and the top that the player's die lands with when the move rolls it.
struct Picture {
    const char* file;
    std::array<const char*, BOARD_SIZE> rows;
    Point player;
    Direction move;
    std::uint8_t landsWith;
};

const std::array<Picture, 4> PICTURES = {{
    {"how-roll.png",
     {".......", ".......", ".......", ".......", ".......", ".......", "......."},
     {3, 4},
     DirRight,
     5},
    {"how-push.png",
     {".......", ".......", ".......", ".......", "....3..", ".......", "......."},
     {3, 4},
     DirRight,
     0},
    {"how-group.png",
     {".......", ".......", ".......", ".......", "....33.", ".......", "......."},
     {3, 5},
     DirUp,
     3},
    {"how-ones.png",
     {".......", ".......", ".......", "...1B1.", "....B..", ".......", "......."},
     {3, 5},
     DirUp,
     1},
}};

// A resting die on an empty cell, its faces those of a real die: the first
// orientation, from the start, along a fixed walk of rolls, for which `fits`
// holds.
template <class Fits> Die& placeDie(Game& game, Point cell, DieState state, const Fits& fits) {
    Die d;
    d.initFaces();
    static constexpr std::array<Direction, 4> WALK = {DirDown, DirRight, DirDown, DirLeft};
    for (std::size_t i = 0; i < 64 && !fits(d); ++i) {
        d.rollDie(WALK[i % WALK.size()]);
    }
    d.cell = cell;
    d.state = state;
    d.stateStart = game.gameNow;
    Die& placed = game.dicePool[static_cast<std::size_t>(game.diceCount++)];
    placed = d;
    gridEntry(game, cell) = &placed;
    return placed;
}

Game boardOf(const Picture& picture) {
    Game game;
    for (std::int32_t y = 0; y < BOARD_SIZE; ++y) {
        for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
            const char c = picture.rows[static_cast<std::size_t>(y)][x];
            const bool sinking = c >= 'A' && c <= 'F';
            if ((c >= '1' && c <= '6') || sinking) {
                const auto top = static_cast<std::uint8_t>(sinking ? c - 'A' + 1 : c - '0');
                placeDie(game, {x, y}, sinking ? Sinking : Resting,
                         [top](const Die& d) { return d.faces[0] == top; });
            }
        }
    }
    game.playerCell = picture.player;
    if (picture.landsWith != 0) {
        // The die the player stands on, turned so that the move rolls it onto that top.
        const Direction move = picture.move;
        const std::uint8_t top = picture.landsWith;
        placeDie(game, picture.player, Resting, [move, top](Die d) {
            d.rollDie(move);
            return d.faces[0] == top;
        });
    }
    return game;
}

// What the picture shows of a board: every sprite but the floor's and the
// preview's (the die under the player once more, beside the board: the
// scene's last three sprites).
void extendOver(Rect& shown, const Game& game) {
    std::vector<SpriteBlit> blits = sceneBlits(game);
    if (dieAt(game, game.playerCell.x, game.playerCell.y) != nullptr) {
        blits.resize(blits.size() - 3);
    }
    const SheetRect floor = topFaceRect(FLOOR_FACE);
    for (const SpriteBlit& b : blits) {
        if (b.source.x == floor.x && b.source.y == floor.y) {
            continue;
        }
        shown.left = std::min(shown.left, b.x);
        shown.top = std::min(shown.top, b.y);
        shown.right = std::max(shown.right, b.x + b.source.w);
        shown.bottom = std::max(shown.bottom, b.y + b.source.h);
    }
}

void setPixel(RgbaImage& image, std::int32_t x, std::int32_t y, std::array<std::uint8_t, 4> rgba) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    std::copy(rgba.begin(), rgba.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(at));
}

// The board drawn whole, as a frame is, and the part `shown` copied to the image at column atX.
void drawPart(const Game& game, const Rect& shown, RgbaImage& image, std::int32_t atX) {
    screenView.fill(0);
    drawScene(game);
    for (std::int32_t y = shown.top; y < shown.bottom; ++y) {
        for (std::int32_t x = shown.left; x < shown.right; ++x) {
            setPixel(image, atX + x - shown.left, y - shown.top,
                     rgbaFromRgb565(screenView.pixels[y * screenView.pitch + x]));
        }
    }
}

RgbaImage draw(const Picture& picture) {
    const Game before = boardOf(picture);
    Game after = before;
    movePlayer(after, picture.move);
    after.gameNow += AFTER_MS;
    advanceDice(after);

    Rect shown{WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0};
    extendOver(shown, before);
    extendOver(shown, after);
    shown = {std::max(0, shown.left - MARGIN), std::max(0, shown.top - MARGIN),
             std::min(WINDOW_WIDTH, shown.right + MARGIN),
             std::min(WINDOW_HEIGHT, shown.bottom + MARGIN)};
    const std::int32_t partWidth = shown.right - shown.left;
    RgbaImage image;
    image.width = 2 * partWidth + ARROW_GAP;
    image.height = shown.bottom - shown.top;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            setPixel(image, x, y, {0, 0, 0, 255});
        }
    }
    drawPart(before, shown, image, 0);
    drawPart(after, shown, image, partWidth + ARROW_GAP);
    // A white arrowhead pointing right, 11 pixels high, in the gap's middle.
    const std::int32_t middle = image.height / 2;
    for (std::int32_t dy = -5; dy <= 5; ++dy) {
        for (std::int32_t dx = 0; dx <= 5 - std::abs(dy); ++dx) {
            setPixel(image, partWidth + ARROW_GAP / 2 - 3 + dx, middle + dy, {255, 255, 255, 255});
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: how_to_play_png DIR\n");
        return 2;
    }
    bindSheet();
    buildMask();
    std::vector<std::uint16_t> screen(static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT);
    bindView(screenView, screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH);
    for (const Picture& picture : PICTURES) {
        const std::string path = std::string(argv[1]) + "/" + picture.file;
        if (!writePng(path, draw(picture))) {
            std::fprintf(stderr, "how_to_play_png: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
