#include "render/sprite_sheet.h"

std::array<std::uint16_t, SHEET_WIDTH * SHEET_HEIGHT> spriteSheetPixels{};
