// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/sprite_sheet.h"

#include "render/sprite_art.h"

// A constant expression, so constant-initialised: the art is in the program
// image and no start-up code paints it.
SheetPixels spriteSheetPixels = paintSpriteSheet();
