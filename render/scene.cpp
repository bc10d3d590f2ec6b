#include "render/scene.h"

void drawScene() {}
