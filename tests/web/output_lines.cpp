// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The numbers of the output lines: for a table of values, the text the game
// now writes beside the text a standard stream writes for the same value, as
// the lines were once made; then both rate lines as the game writes them over
// gaps of the clock up to 2^32 - 1 ms. Built natively and with Emscripten:
// each build exits 1 if it finds the two texts apart, and the test compares
// the two builds' output, line for line.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include <SDL.h>

#include "app/event_table.h"
#include "app/main_loop.h"
#include "app/output.h"
#include "dice/game.h"
#include "tests/support/fake_clock.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Rates as the probe's double and as the final line's float could come out:
// zero of both signs, whole and fractional, negative, at every switch between
// fixed and exponent notation, rounding at the sixth digit, the extremes of
// both types, infinity and not-a-number of both signs. Not-a-number is given
// its sign here: 0.0 / 0.0 has one on x86 and none in WebAssembly.
constexpr double RATES[] = {
    0.0,      -0.0,         60.0,          -60.0,      1.0 / 3.0,      333.33333333, 59.99994,
    59.99995, -60.0001,     0.0001,        0.00001,    0.000123456789, 123456.0,     999999.0,
    999999.5, 1000000.0,    1234567.0,     -1234567.0, 1e-300,         1e300,        -1e300,
    DBL_MAX,  DBL_MIN,      4.9e-324,      FLT_MAX,    FLT_MIN,        1.4e-45,      INF,
    -INF,     NOT_A_NUMBER, -NOT_A_NUMBER,
};

// The sizes the two size lines could carry, up to the largest size_t of
// WebAssembly's 32 bits.
constexpr std::size_t COUNTS[] = {0, 1, 32, 1568, 99999, 100000, 4294967295u};

bool same = true;

template <typename Value>
void compare(const char* kind, int index, Value value, const std::string& written) {
    std::ostringstream stream;
    stream << value;
    std::printf("%s %d: %s\n", kind, index, written.c_str());
    if (stream.str() != written) {
        std::fprintf(stderr, "%s %d: the stream writes \"%s\", the game \"%s\"\n", kind, index,
                     stream.str().c_str(), written.c_str());
        same = false;
    }
}

void key(LoopState& loop, Clock& clock, decltype(SDL_Event::type) type) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = SDLK_f;
    Game game;
    perform(actionOf(event), game, loop, clock);
}

// One F press at startMs and its release at endMs, `frames` frames later,
// then the final line of a loop that began at startMs.
void writeRates(std::uint32_t startMs, std::uint32_t endMs, std::int32_t frames) {
    std::printf("from %u ms to %u ms, %d frames:\n", static_cast<unsigned>(startMs),
                static_cast<unsigned>(endMs), static_cast<int>(frames));
    std::fflush(stdout);
    LoopState loop;
    FakeClock clock{startMs};
    loop.loopStart = clock.nowMs();
    key(loop, clock, SDL_KEYDOWN);
    clock.ms = endMs;
    loop.frameCount = frames;
    key(loop, clock, SDL_KEYUP);
    reportLoopRate(loop, clock);
}

} // namespace

int main() {
    int index = 0;
    for (const double rate : RATES) {
        compare("double", index, rate, decimalText(rate));
        const auto single = static_cast<float>(rate);
        compare("float", index, single, decimalText(static_cast<double>(single)));
        ++index;
    }
    index = 0;
    for (const std::size_t count : COUNTS) {
        compare("count", index++, count, decimalText(count));
    }
    std::fflush(stdout);

    writeRates(1000, 1000, 5);    // no time at all: infinity
    writeRates(1000, 61000, 0);   // no frame
    writeRates(1000, 4000, 1000); // a third of a thousand
    writeRates(1000, 1000 + 0x7FFFFFFFu, 128849018);
    writeRates(1000, 1000 + 0x80000000u, 1000);
    writeRates(1000, 1000 + 0x80000001u, 64424509);
    writeRates(0xFFFFFE0Cu, 500, 60); // across the wrap
    writeRates(0xFFFFFC18u, 0x80000000u + 1000, 128849018);
    writeRates(5, 4, 2147483647);
    return same ? 0 : 1;
}
