#pragma once

#include <cstdint>

#include "dice/die.h"
#include "dice/point.h"

Point cellToScreen(std::int32_t x, std::int32_t y);
void drawDie(Die* d, const Die* neighbourY, const Die* neighbourX);
void drawPlayer();
void drawScene();
