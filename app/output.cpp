// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/output.h"

#include <cstdio>

// A line that cannot be written (a full disk, a pipe whose reader left) is
// dropped: the lines are diagnostics, and the game plays on.
void writeLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
