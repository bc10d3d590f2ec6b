// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// Standard output carries whole lines only, each flushed at once.
void writeLine(const std::string& line);
