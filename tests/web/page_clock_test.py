# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The game's clock in headless Chromium: it waits while the page is hidden
behind another tab, and a step of the wall clock moves nothing. Both told by
the game's time, its caption, against the page's time over the same span."""

import pytest

from game_page import GAME_TITLE, seconds_in

# The page's clock ten times as fast: a second of the real one is ten of the game's.
SPEED = 10
# Page time the game's page stays hidden: twenty seconds of play, were they counted.
HIDDEN_MS = 20000
# Page time over which the game's clock is compared with the page's.
SPAN_MS = 5000


def test_a_hidden_page_costs_the_game_no_time(game):
    page = game(speed=SPEED)
    page.played_until(178)
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.driver.get("about:blank")
    # The blank tab's clock runs at the real pace. The game's page hears it is
    # hidden a little after the switch: twice the span asserted, to be sure.
    start = page.now()
    page.wait("the page hidden a while", lambda: page.now() >= start + 2 * HIDDEN_MS / SPEED)
    page.driver.switch_to.window(first)
    assert page.js("return document.visibilityState") == "visible", "the page is not shown again"
    changes = page.js("return gameWatch.visibility")
    assert [c["state"] for c in changes] == ["hidden", "visible"], \
        "visibility changes: %s" % changes
    hidden, shown = changes
    assert shown["at"] - hidden["at"] >= HIDDEN_MS, \
        "hidden only %.0f ms of page time" % (shown["at"] - hidden["at"])
    # The first frames after: the game's time since the last frame before is
    # what the page was shown of that span.
    page.wait("a frame after the page is shown", lambda: page.frames()[1] > shown["at"])
    at, after = page.last_frame()
    seen_ms = (hidden["at"] - hidden["frameAt"]) + (at - shown["at"])
    played = seconds_in(hidden["caption"]) - seconds_in(after)
    assert played <= seen_ms / 1000 + 1, \
        "%.0f ms hidden and %.0f ms shown took %d s of the game" % (
            shown["at"] - hidden["at"], seen_ms, played)
    page.wait("the game to go on", lambda: (page.seconds_left() or 180) < seconds_in(after))
    page.assert_console_clean()


@pytest.mark.parametrize("step_ms", [-3600000, 5 * 3600000], ids=["an hour back", "five hours on"])
def test_a_step_of_the_wall_clock_moves_nothing(game, step_ms):
    page = game(speed=SPEED)
    page.played_until(178)
    mark = page.caption_mark()
    since, before = page.last_frame()
    page.step_wall_clock(step_ms)
    page.wait_frames(10, SPAN_MS)
    at, after = page.last_frame()
    captions = page.captions()[mark:]
    assert all(GAME_TITLE.match(c) for c in captions), \
        "captions after a %d ms step: %s" % (step_ms, captions)
    played = seconds_in(before) - seconds_in(after)
    assert abs(played - (at - since) / 1000) < 1.5, \
        "after a %d ms step: %d s of the game in %.0f ms of the page's time" % (
            step_ms, played, at - since)
    page.assert_console_clean()
