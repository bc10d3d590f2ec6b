// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A board cell, a unit step or a screen position.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    void set(std::int32_t newX, std::int32_t newY) {
        x = newX;
        y = newY;
    }
    Point& operator+=(Point step) {
        x += step.x;
        y += step.y;
        return *this;
    }
};

inline Point operator+(Point a, Point b) {
    return Point{a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return Point{a.x - b.x, a.y - b.y};
}
inline bool operator==(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(Point a, Point b) {
    return !(a == b);
}
