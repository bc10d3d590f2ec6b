// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Developer tool, not part of the game: writes the built-in sprite sheet and a
// sample scene as PNG files, enlarged, for looking at the art.
//   sprite_png DIR   writes DIR/sprites.png (the sheet x4) and DIR/scene.png (x3)

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dice/board.h"
#include "dice/clock.h"
#include "dice/game.h"
#include "dice/game_step.h"
#include "render/image_view.h"
#include "render/scene.h"
#include "render/window_size.h"
#include "tools/png_writer.h"

namespace {

constexpr std::int32_t SAMPLE_CLOCK_MS = 4242; // seeds the sample board

// RGB565 pixels of a view, each drawn as a scale x scale block.
RgbaImage enlarge(const ImageView& view, std::int32_t scale) {
    RgbaImage image;
    image.width = view.width * scale;
    image.height = view.height * scale;
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::array<std::uint8_t, 4> rgba =
                rgbaFromRgb565(view.pixels[(y / scale) * view.pitch + x / scale]);
            image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
        }
    }
    return image;
}

// The tool's clock: one fixed reading, so every run draws the same board.
struct SampleClock final : Clock {
    std::int32_t nowMs() override { return SAMPLE_CLOCK_MS; }
};

// A board of the real game: a new game's resting dice, a few sinking and a
// few rising part-way, the player on a die (so the preview shows).
Game sampleBoard() {
    Game game;
    SampleClock clock;
    newGame(game, clock);
    game.gameNow = game.gameStart;
    std::int32_t sunk = 0;
    for (std::int32_t i = 0; i < game.diceCount && sunk < 3; ++i) {
        Die& d = game.dicePool[static_cast<std::size_t>(i)];
        if (d.cell != game.playerCell) {
            d.startSinking(game.gameNow);
            ++sunk;
        }
    }
    game.gameNow += 2000;
    for (std::int32_t i = 0; i < 3; ++i) {
        spawnRandomDie(game);
    }
    game.gameNow += 1500;
    advanceDice(game);
    return game;
}

bool write(const std::string& path, const RgbaImage& image) {
    if (!writePng(path, image)) {
        std::fprintf(stderr, "sprite_png: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprite_png DIR\n");
        return 2;
    }
    const std::string dir = argv[1];

    bindSheet();
    // The sheet as built, before buildMask clears its key pixels.
    if (!write(dir + "/sprites.png", enlarge(sheetView, 4))) {
        return 1;
    }
    buildMask();

    std::vector<std::uint16_t> screen(static_cast<std::size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT);
    bindView(screenView, screen.data(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH);
    const Game sample = sampleBoard();
    screenView.fill(0);
    drawScene(sample);
    if (!write(dir + "/scene.png", enlarge(screenView, 3))) {
        return 1;
    }
    return 0;
}
