# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition in headless Chromium on the desktop, as a player sees it:
its title, canvas pixels and log, and play with the keyboard in a 900 x 700
window."""

import itertools
import re
from collections import Counter

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from board_moves import arrow_keys, moves_seen, stands_still, still_board
from game_page import FRESH_GAME, GAME_TITLE, board_box, board_scale, heading_of, visible


def widened(pixel):
    """An RGB565 colour as the canvas must show it."""
    r, g, b = pixel >> 11, pixel >> 5 & 0x3F, pixel & 0x1F
    return (r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2)


FLOOR = widened(0x87FF)
# The six top-face colours: blue, pale yellow, magenta, green, grey, orange.
DIE_TOPS = [widened(p) for p in (0x043F, 0xFFF0, 0xF81F, 0x07E0, 0xC638, 0xFC28)]
ARROWS = (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_UP)
ARROW_CODES = {"ArrowRight": 39, "ArrowDown": 40, "ArrowLeft": 37, "ArrowUp": 38}
# Tries of each arrow to show that a held key moves once: dice rise now and
# then, and the figure may stand at an edge.
HELD_TRIES = 24


def test_starts_with_a_fresh_game_drawn_exactly(game):
    page = game()
    # The first caption of a game, seen from the document's start.
    first = next(c for c in page.captions() if GAME_TITLE.match(c))
    assert FRESH_GAME.match(first), "first caption: " + first
    # The page's heading shows the caption's numbers, the seconds in two digits.
    page.wait("the heading", lambda: page.js(
        "return document.getElementById('caption').textContent") == heading_of(page.title()))
    assert page.log().startswith("go\nDie size = 32\nDie size * Boarsize^2 = 1568\n"), \
        "start-up lines: %r" % page.log()[:80]
    assert page.js("return document.activeElement.id") == "screen", \
        "the canvas does not have the focus after loading"

    width, height, pixels = page.pixels()
    assert (width, height) == (340, 200), "canvas backing store %dx%d" % (width, height)

    def at(x, y):
        return pixels[y * width + x]

    # Every pixel is opaque and a 16-bit colour widened exactly.
    for r, g, b, a in set(pixels):
        exact = widened((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) == (r, g, b)
        assert a == 255 and exact, "pixel %s is not a widened RGB565 colour" % ((r, g, b, a),)
    colours = Counter(p[:3] for p in pixels)
    assert all(at(x, y)[:3] == (0, 0, 0) for x in range(41) for y in range(41)), \
        "the top-left corner is not black"
    assert colours[FLOOR] > 50, "no floor tiles in (132, 255, 255)"
    assert sum(colours[c] for c in DIE_TOPS) > 2000, "hardly any die colours"
    # A new game puts the player on a resting die: its preview's top face
    # sits beside the board in one die colour.
    preview = Counter(at(x, y)[:3] for x in range(233, 266) for y in range(139, 158))
    best = max(preview[c] for c in DIE_TOPS)
    assert best > 150, "no preview die at columns 233-265, rows 139-157 (%d pixels)" % best
    assert preview[FLOOR] == 0, "floor colour inside the preview"
    # Shown with sharp pixels, each a whole number of device pixels across
    # (fit_test.py checks that on the screen itself).
    assert board_scale(page.driver) >= 1, "canvas shown at %s" % board_box(page.driver)
    rendering = page.js("return getComputedStyle(document.getElementById('screen')).imageRendering")
    assert rendering == "pixelated", "image-rendering is " + rendering
    page.assert_console_clean()


def test_arrows_move_and_never_scroll(game):
    page = game()
    assert page.js("return document.documentElement.scrollHeight > window.innerHeight"), \
        "the page is too short to scroll at all"
    moves_seen(page, arrow_keys(page, ARROWS), "the arrow keys")
    page.assert_console_clean()


def cdp_key(page, kind, key, repeat=False):
    """A key event as the keyboard makes it, auto-repeat flag included."""
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": kind, "key": key, "code": key, "autoRepeat": repeat,
        "windowsVirtualKeyCode": ARROW_CODES[key], "nativeVirtualKeyCode": ARROW_CODES[key]})


def test_held_arrow_moves_once(game):
    # Held down, a key repeats its press in the browser; the game must take
    # only the first, as on the desktop. A try counts where the board stood
    # still before the press and through the repeats (a die that rises or
    # sinks moves it too), and a fresh press from the same place then moves
    # the figure: a repeat taken would have moved it as well.
    page = game()
    for key in itertools.islice(itertools.cycle(ARROW_CODES), HELD_TRIES):
        before = still_board(page)
        cdp_key(page, "keyDown", key)
        _, pressed = page.frame_after()
        if pressed == before:
            cdp_key(page, "keyUp", key)
            continue  # blocked that way
        for _ in range(4):
            cdp_key(page, "keyDown", key, repeat=True)
        _, held = page.frame_after()
        settled = stands_still(page, held)
        cdp_key(page, "keyUp", key)
        if not settled:
            continue  # a die began to rise or sink
        assert held == pressed, "a held %s moved more than once" % key
        cdp_key(page, "keyDown", key)
        cdp_key(page, "keyUp", key)
        if page.frame_after()[1] != held:
            break
    else:
        pytest.fail("no arrow could show that a held key moves once in %d tries" % HELD_TRIES)
    assert page.js("return [window.scrollX, window.scrollY]") == [0, 0], \
        "the repeats scrolled the page"
    page.assert_console_clean()


def test_a_click_focuses_the_board_and_touch_controls_show_on_asking(game):
    page = game()
    page.js("document.getElementById('screen').blur()")
    ActionChains(page.driver).click(page.driver.find_element(By.ID, "screen")).perform()
    assert page.js("return document.activeElement.id") == "screen", \
        "a click does not give the canvas the focus"

    assert not visible(page.driver, "#controls"), "touch controls shown on the desktop"
    page.driver.find_element(By.ID, "show-touch").click()
    assert page.js("return document.getElementById('controls').offsetParent !== null"), \
        "the toggle does not show the touch controls"
    page.driver.find_element(By.ID, "show-touch").click()
    assert not visible(page.driver, "#controls"), "the toggle does not hide the touch controls"
    page.assert_console_clean()


def test_f_held_reports_the_frame_rate(game):
    page = game()
    page.keys(("down", "f"))
    page.wait_frames(20)
    page.keys(("up", "f"))
    page.wait("the FPS = line", lambda: re.search(r"^FPS = [0-9.]+$", page.log(), re.M))
    assert any("FPS = " in e["message"] for e in page.read_console()), "FPS line not in the console"
    page.assert_console_clean()


@pytest.mark.parametrize("key, edge", [("n", "down"), ("r", "up")],
                         ids=["N on its press", "R on its release"])
def test_new_game_keys(game, key, edge):
    page = game()
    page.played_until(178)
    mark = page.caption_mark()
    if edge == "up":
        page.keys(("down", key))
        page.wait_frames(2)  # the frame that took the press, and its caption
        assert not page.began_afresh(mark), "R restarted on its press"
    page.keys((edge, key))
    page.wait_for_new_game("a new game after " + key, mark)
    page.assert_console_clean()


def test_escape_ends_the_game_on_its_release(game):
    page = game()
    page.keys(("down", Keys.ESCAPE))
    page.wait_frames(2)
    assert "fps=" not in page.log(), "Escape ended the game on its press"
    page.keys(("up", Keys.ESCAPE))
    page.wait("the fps= line", lambda: re.search(r"^fps=[0-9.e+]+$", page.log(), re.M))
    page.wait("the end notice", lambda: page.js("return !document.getElementById('ended').hidden"))
    assert page.log().rstrip("\n").splitlines()[-1].startswith("fps="), \
        "lines after fps=: " + page.log()[-120:]
    # The loop has stopped: over a second of the page's frames the game
    # draws none, and its caption's clock no longer ticks.
    title = page.title()
    drawn = page.page_frames(30, 1000)
    assert drawn == 0 and page.title() == title, \
        "the game drew %d frames after the end, and shows %s" % (drawn, page.title())
    page.assert_console_clean()
