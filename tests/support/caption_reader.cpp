// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tests/support/caption_reader.h"

#include <cstddef>
#include <limits>

#include "dice/wrap_math.h"

namespace {

// A decimal number as "%d" writes a 32-bit one: an optional minus, then digits
// with no leading zero ("0" alone, never "-0"). Advances pos past it.
bool readNumber(const std::string& text, std::size_t& pos, std::int32_t& value) {
    std::size_t at = pos;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) {
        ++at;
    }
    const std::size_t digits = at;
    std::int64_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 10) {
        n = n * 10 + (text[at] - '0');
        ++at;
    }
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        return false; // more digits than any 32-bit number has
    }
    if (at == digits || (text[digits] == '0' && (at - digits > 1 || negative))) {
        return false;
    }
    if (negative) {
        n = -n;
    }
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(n);
    pos = at;
    return true;
}

bool readText(const std::string& text, std::size_t& pos, const std::string& expected) {
    if (text.compare(pos, expected.size(), expected) != 0) {
        return false;
    }
    pos += expected.size();
    return true;
}

} // namespace

bool Caption::isPlausible() const {
    if (!wellFormed) {
        return false;
    }
    if (gameOver) {
        return true;
    }
    return score >= 0 && minutes >= 0 && minutes <= 3 && seconds >= 0 && seconds <= 59 &&
           secondsLeft() >= 1 && secondsLeft() <= 180;
}

std::int32_t Caption::secondsLeft() const {
    if (gameOver) {
        return -1;
    }
    // Saturated: any minutes a caption can carry, without overflow.
    return saturatingAdd(seconds, std::int64_t{minutes} * 60);
}

Caption readCaption(const std::string& text) {
    Caption c;
    if (text == "Game Over - N for New Game") {
        c.wellFormed = true;
        c.gameOver = true;
        return c;
    }
    std::size_t pos = 0;
    c.wellFormed = readText(text, pos, "Pipstorm - Score: ") && readNumber(text, pos, c.score) &&
                   readText(text, pos, " - Time: ") && readNumber(text, pos, c.minutes) &&
                   readText(text, pos, ":") && readNumber(text, pos, c.seconds) &&
                   pos == text.size();
    return c;
}
