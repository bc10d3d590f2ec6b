// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

// Checks that hold in every build type, Release included: a failed one is a
// programming error that no game input reaches (a view used before it is
// bound, a source rectangle outside the sheet), so the program stops at once
// rather than write through a bad pointer. The standard assert would vanish
// under NDEBUG.

// Writes the message and a line end to stderr, then aborts.
[[noreturn]] void failCheck(const char* message);

inline void check(bool condition, const char* message) {
    if (!condition) {
        failCheck(message);
    }
}
