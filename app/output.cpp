// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/output.h"

#include <cstdio>

bool linesMuted = false;

// A line that cannot be written (a full disk, a pipe whose reader left) is
// dropped: the lines are diagnostics, and the game plays on.
void writeLine(const std::string& line) {
    if (linesMuted) {
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Room for the longest: 20 digits of a 64-bit count, "-1.79769e+308".
std::string decimalText(std::size_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "%zu", count);
    return text;
}

std::string decimalText(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", rate);
    return text;
}
