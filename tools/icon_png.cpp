// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Build tool: draws the game's icon and writes it as PNG at each size asked
// for, laid out as an icon theme's size folders.
//   icon_png DIR SIZE...   writes DIR/SIZExSIZE/pipstorm.png for each SIZE
//   icon_png --maskable DIR SIZE...   the same, each a maskable icon: opaque,
//                          the die small enough for a launcher's round mask

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "render/die_icon.h"
#include "render/image_view.h"
#include "tools/png_writer.h"

namespace {

constexpr std::int32_t MAX_ICON_SIZE = 1024;
// Behind a maskable icon's die: the page's own background.
constexpr std::array<std::uint8_t, 4> MASKABLE_BACKGROUND = {0, 0, 0, 255};

// A size in plain decimal digits and nothing else ("12abc", " 12" and "+12"
// are not sizes), from 1 to MAX_ICON_SIZE; 0 when the text is none.
std::int32_t iconSize(const char* text) {
    std::int32_t size = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, size);
    if (error != std::errc() || stop != end || size < 1 || size > MAX_ICON_SIZE) {
        return 0;
    }
    return size;
}

} // namespace

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::strcmp(argv[1], "--maskable") == 0;
    const int first = maskable ? 2 : 1; // the folder's argument
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: icon_png [--maskable] DIR SIZE...\n");
        return 2;
    }
    // Every size is checked before any icon is written.
    std::vector<std::int32_t> sizes;
    for (int i = first + 1; i < argc; ++i) {
        sizes.push_back(iconSize(argv[i]));
        if (sizes.back() == 0) {
            std::fprintf(stderr, "icon_png: not an icon size (1 to %d): %s\n", MAX_ICON_SIZE,
                         argv[i]);
            return 2;
        }
    }

    bindSheet();
    buildMask();
    const RgbaImage die = drawDieIcon();

    for (const std::int32_t size : sizes) {
        const std::string sizeText = std::to_string(size);
        const std::filesystem::path dir =
            std::filesystem::path(argv[first]) / (sizeText + "x" + sizeText);
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string path = (dir / "pipstorm.png").string();
        const RgbaImage icon =
            maskable ? maskableIcon(die, size, MASKABLE_BACKGROUND) : iconAtSize(die, size);
        if (error || !writePng(path, icon)) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
