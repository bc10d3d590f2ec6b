#include "render/fatal_check.h"

#include <cstdio>
#include <cstdlib>

void failCheck(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::abort();
}
