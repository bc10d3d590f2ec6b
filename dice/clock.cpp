#include "dice/clock.h"

std::int32_t gameNow = 0;
