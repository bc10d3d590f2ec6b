// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

// Standard output carries whole lines only, each flushed at once.
void writeLine(const std::string& line);
// While set, writeLine writes nothing. Set only while a replay is checked by
// playing it through unseen: its probe's lines come when the replay is shown.
extern bool linesMuted;

// Numbers as the output lines have always shown them, a standard stream's
// default: a count in plain decimal; a rate in %g, six significant digits
// with trailing zeros dropped, and "inf", "-inf", "nan" or "-nan" where a
// division by zero leaves one. A float rate is widened first, as a stream
// widens it.
std::string decimalText(std::size_t count);
std::string decimalText(double rate);
