// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// One rand for both builds of the frame-hash tool, in place of the C
// library's: glibc's and Emscripten's give other numbers for the same seed,
// and the tool compares the game, not the two libraries. Deliberately without
// <cstdlib>: the two libraries declare these with and without noexcept.

namespace {

unsigned long long randState = 1;

} // namespace

extern "C" {

void srand(unsigned seed) {
    randState = seed;
}

// A 64-bit linear congruential step; 31 bits of its top half, as RAND_MAX allows.
int rand() {
    randState = randState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(randState >> 33);
}
}
