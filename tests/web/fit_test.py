# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The board on real screens, in headless Chromium: crisp, each game pixel a
whole k x k block of device pixels, read from a screenshot; the page fitting
from 320 CSS pixels on, with the touch controls inside the screen; and both
again when the screen changes under a running game (resize, orientation,
zoom, a move to a screen of another density)."""

import pytest

from crisp import grid_faults
from game_page import GAME_TITLE, start_game, visible, wait_until
from headless_chromium import emulate, screenshot

# (what, width, height, device pixel ratio, touch, k): k is the largest whole
# scale whose board fits with the heading and, on a touch screen, the
# controls; None where that board would be under two thirds as wide as the
# largest that fits, or the screen is narrower than 340 device pixels: then the
# board is that largest, at least two thirds of the screen's width.
SCREENS = [
    ("phone 390x844 at 3", 390, 844, 3, True, 3),
    ("phone 412x915 at 2.625", 412, 915, 2.625, True, 3),  # 1081 device px: 3 x 340 fit
    ("phone 360x640 at 2", 360, 640, 2, True, 2),
    ("phone 320x568 at 2", 320, 568, 2, True, None),  # one board of 340 in 640 device px
    ("phone 320x568 at 1", 320, 568, 1, True, None),
    ("landscape phone 640x360 at 2", 640, 360, 2, True, 2),
    ("landscape phone 568x320 at 2", 568, 320, 2, True, 2),
    ("desktop 1366x768 at 1.25", 1366, 768, 1.25, False, 4),  # 5 x 200 > 960 device px
    ("desktop 1920x1080 at 1.5", 1920, 1080, 1.5, False, 7),  # 8 x 200 > 1620
    ("desktop window 640x720", 640, 720, 1, False, None),  # 340 of 609 px, 680 too wide
]

BOARD_JS = """
const r = document.getElementById('screen').getBoundingClientRect();
return [devicePixelRatio, r.left, r.top, r.width, r.height,
        getComputedStyle(document.getElementById('screen')).imageRendering];
"""

# The board's place, and again once the browser has drawn three frames more.
BOARD_SETTLED_JS = """
const done = arguments[arguments.length - 1];
const box = () => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return [devicePixelRatio, r.left, r.top, r.width, r.height];
};
const first = box();
requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(
  () => done([first, box()]))));
"""


def assert_crisp(driver, what, k):
    """Along rows and columns across the board, every colour change falls on
    one grid of k device pixels."""
    ratio, left, top, width, height, rendering = driver.execute_script(BOARD_JS)
    assert rendering == "pixelated", "%s: the board is smoothed (%s)" % (what, rendering)
    if k is None:
        # The largest board that fits, where whole pixels would leave it under two thirds of that.
        assert (width * ratio) // 340 * 340 < width * ratio * 2 / 3, \
            "%s: the board is %.2f device pixels wide, not a whole multiple of 340" % (
                what, width * ratio)
        return
    assert abs(width * ratio - 340 * k) < 0.1 and abs(height * ratio - 200 * k) < 0.1, \
        "%s: the board is %.2fx%.2f device pixels, not %dx%d" % (
            what, width * ratio, height * ratio, 340 * k, 200 * k)
    x0, y0 = round(left * ratio), round(top * ratio)
    shot = screenshot(driver)
    shot_width, shot_height, _ = shot
    assert x0 >= 0 and y0 >= 0 and x0 + 340 * k <= shot_width and y0 + 200 * k <= shot_height, \
        "%s: the board is not all on screen" % what
    faults, seen = grid_faults(shot, x0, y0, 340 * k, 200 * k, k)
    assert not faults, "%s: %s" % (what, faults[0])
    assert seen > 200, "%s: hardly anything drawn on the board" % what


def assert_fits(driver, what, touch):
    """No sideways scroll; on a touch screen the caption, the board and every
    control inside the screen, each control at least 48 x 48 CSS pixels, and
    "New game" on one line."""
    assert driver.execute_script(
        "return document.documentElement.scrollWidth <= document.documentElement.clientWidth"), \
        "%s: the page scrolls sideways" % what
    if not touch:
        assert visible(driver, "#screen"), "%s: the board is not all in the window" % what
        return
    for selector in ("#caption", "#screen", "#new-game", "#fullscreen",
                     "[aria-label='Left']", "[aria-label='Up']", "[aria-label='Down']",
                     "[aria-label='Right']"):
        assert visible(driver, selector), "%s: %s is not all on screen" % (what, selector)
        if selector not in ("#caption", "#screen"):
            size = driver.execute_script(
                "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                "return [r.width, r.height]", selector)
            assert min(size) >= 48, "%s: %s is only %sx%s" % (what, selector, size[0], size[1])
    lines = driver.execute_script(
        "const range = document.createRange();"
        "range.selectNodeContents(document.getElementById('new-game'));"
        "return new Set(Array.from(range.getClientRects(), r => Math.round(r.top))).size")
    assert lines == 1, "%s: \"New game\" takes %d lines" % (what, lines)


def load(driver, url):
    """The page, its game started as a player starts it."""
    driver.get(url)
    start_game(driver)
    wait_until(driver, "the game's caption", lambda: GAME_TITLE.match(driver.title))


def board(driver):
    """The device pixel ratio and the board's box in CSS pixels."""
    return driver.execute_script(BOARD_JS)[:5]


@pytest.mark.parametrize("what, width, height, ratio, touch, k", SCREENS,
                         ids=[screen[0] for screen in SCREENS])
def test_the_board_is_crisp_and_fits(chromium, page_url, what, width, height, ratio, touch, k):
    # A Chromium whose own screen has the ratio: a density it only emulates,
    # it lays out in CSS pixels and scales the result up.
    driver = chromium("--force-device-scale-factor=%g" % ratio)
    emulate(driver, width, height, ratio, touch)
    load(driver, page_url)
    assert driver.execute_script("return document.body.classList.contains('touch')") == touch, \
        "%s: touch controls %s" % (what, "missing" if touch else "shown")
    assert_crisp(driver, what, k)
    assert_fits(driver, what, touch)
    if k is None:
        screen_width = driver.execute_script("return innerWidth")
        assert board(driver)[3] >= screen_width * 2 / 3, "%s: the board is %.1f of %d CSS px" % (
            what, board(driver)[3], screen_width)


def refits(driver, url, what, change, touch):
    """The screen changes under the running game: the board follows, as crisp
    as ever, to where a page loaded afresh on that screen puts it."""
    before = board(driver)
    change()

    def settled():
        first, then = driver.execute_async_script(BOARD_SETTLED_JS)
        return first != before and then == first and then
    ratio, _, _, width, _ = wait_until(driver, what + ": the board to refit", settled)
    k = round(width * ratio / 340)
    assert_crisp(driver, what, k if k >= 1 and abs(width * ratio - 340 * k) < 0.1 else None)
    assert_fits(driver, what, touch)
    after = board(driver)
    driver.refresh()
    start_game(driver)
    wait_until(driver, "the game's caption", lambda: GAME_TITLE.match(driver.title))
    assert board(driver) == after, "%s: the board at %s, on a fresh page at %s" % (
        what, after, board(driver))


def key_chord(driver, key, code, key_code):
    """Ctrl and a key, through the browser as the keyboard sends it: the
    browser's own shortcuts (zoom) act on it."""
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "modifiers": 2, "key": key, "code": code,
            "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code})


def move_window(driver, left):
    window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    driver.execute_cdp_cmd("Browser.setWindowBounds",
                           {"windowId": window, "bounds": {"left": left, "top": 0}})


def test_a_turned_phone_refits_the_board(chromium, page_url):
    driver = chromium("--force-device-scale-factor=3")
    emulate(driver, 390, 844, 3, True)
    load(driver, page_url)
    refits(driver, page_url, "the phone turned", lambda: emulate(driver, 844, 390, 3, True), True)
    refits(driver, page_url, "the phone turned back", lambda: emulate(driver, 390, 844, 3, True),
           True)


def test_zoom_and_resize_refit_the_board(chromium, page_url):
    driver = chromium("--force-device-scale-factor=1.25", "--window-size=1366,850")
    load(driver, page_url)
    for what, change in (
            ("zoomed to 110 %", lambda: key_chord(driver, "=", "Equal", 187)),
            ("zoomed to 125 %", lambda: key_chord(driver, "=", "Equal", 187)),
            ("zoomed back", lambda: key_chord(driver, "0", "Digit0", 48)),
            ("the window narrowed", lambda: emulate(driver, 640, 720, 1.25)),
            ("the window widened", lambda: emulate(driver, 1366, 768, 1.25))):
        refits(driver, page_url, what, change, False)


def test_a_move_to_a_denser_screen_refits_the_board(chromium, page_url):
    # Two screens side by side, the second twice as dense: the window keeps
    # its size in device pixels as it moves.
    driver = chromium("--screen-info={0,0 1600x1000 devicePixelRatio=1}"
                      "{1600,0 3200x2000 devicePixelRatio=2}", "--window-size=1366,850")
    load(driver, page_url)
    refits(driver, page_url, "moved to a screen at 2", lambda: move_window(driver, 1700), False)
    refits(driver, page_url, "moved back to a screen at 1", lambda: move_window(driver, 100), False)
