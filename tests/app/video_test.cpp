// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/video.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr const char* REMEDY =
    "; set DISPLAY to a running display, or SDL_VIDEODRIVER=dummy to run without a window)";

TEST(NoDisplayLineTest, NamesTheDisplaysItTried) {
    const struct {
        const char* display; // null: unset
        const char* waylandDisplay;
        const char* tried;
    } cases[] = {
        {nullptr, nullptr, "DISPLAY unset"},
        {"", nullptr, "DISPLAY empty"},
        {":54.7", nullptr, "cannot open DISPLAY=:54.7"},
        {":54.7", "", "cannot open DISPLAY=:54.7"},
        {":54.7", "wayland-9", "cannot open DISPLAY=:54.7 or WAYLAND_DISPLAY=wayland-9"},
        {nullptr, "wayland-9", "DISPLAY unset, cannot open WAYLAND_DISPLAY=wayland-9"},
        {"", "/run/user/0/w", "DISPLAY empty, cannot open WAYLAND_DISPLAY=/run/user/0/w"},
        // A line end or escape in a value must not break the one line.
        {":1\nfps=60", "w\x1b[2J\x7f", "cannot open DISPLAY=:1?fps=60 or WAYLAND_DISPLAY=w?[2J?"},
        {"h\xc3\xa9:0", nullptr, "cannot open DISPLAY=h\xc3\xa9:0"}, // UTF-8 is left as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tried);
        EXPECT_EQ(noDisplayLine(c.display, c.waylandDisplay),
                  std::string("Unable to init SDL: no display (") + c.tried + REMEDY);
    }
}

} // namespace
