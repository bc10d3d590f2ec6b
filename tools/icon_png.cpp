// Build tool: draws the game's icon and writes it as PNG at each size asked
// for, laid out as an icon theme's size folders.
//   icon_png DIR SIZE...   writes DIR/SIZExSIZE/pipstorm.png for each SIZE

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "render/image_view.h"
#include "tools/die_icon.h"
#include "tools/png_writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_png DIR SIZE...\n");
        return 2;
    }

    bindSheet();
    buildMask();
    const RgbaImage die = drawDieIcon();

    for (int i = 2; i < argc; ++i) {
        const long size = std::strtol(argv[i], nullptr, 10);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "icon_png: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const std::string sizeText = std::to_string(size);
        const std::filesystem::path dir =
            std::filesystem::path(argv[1]) / (sizeText + "x" + sizeText);
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const std::string path = (dir / "pipstorm.png").string();
        if (error || !writePng(path, iconAtSize(die, static_cast<std::int32_t>(size)))) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
