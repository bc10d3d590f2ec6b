# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition on an emulated 390 x 844 phone in headless Chromium: the
layout, the touch controls and swipes, and a gamepad, each sent to the game
as its keys; and every control of the page a finger's size, there and on a
320 px phone."""

import pytest
from selenium.webdriver.common.keys import Keys

from board_moves import moves_seen
from game_page import NOTHING_TAKES_A_LINK_JS, PHONE, board_box, board_scale, visible
from headless_chromium import centre_of, tap_element, touch_points, touch_stroke
from score_page import finish_game

DIRECTIONS = {"Right": 39, "Down": 40, "Left": 37, "Up": 38}
# Held this long, a key would have repeated on any keyboard.
HELD_MS = 600


@pytest.fixture
def phone(game):
    return game(phone=PHONE)


def test_the_page_fits_the_phone(phone):
    width = phone.js("return innerWidth")
    assert width == PHONE[0], "the page is %d px wide, not the phone's %d" % (width, PHONE[0])
    assert phone.js("return document.documentElement.scrollWidth") <= width, \
        "the page scrolls sideways"
    # 340 CSS pixels, three device pixels to a game pixel: 1020 of the 1170.
    assert board_scale(phone.driver) == 3, \
        "the board is not at three device pixels a pixel: %s" % board_box(phone.driver)
    assert visible(phone.driver, "#screen"), "the board is not all on the screen"
    assert phone.js(
        "return getComputedStyle(document.getElementById('play')).touchAction") == "none", \
        "the play area can be panned or zoomed"
    for label in list(DIRECTIONS) + ["New game"]:
        selector = "#controls [aria-label='%s']" % label if label in DIRECTIONS else "#new-game"
        assert visible(phone.driver, selector), label + " control not visible"
        size = phone.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [r.width, r.height]", selector)
        assert min(size) >= 48, "%s control is only %sx%s px" % (label, size[0], size[1])
    phone.assert_console_clean()


def test_touch_controls_and_swipes_are_keys(phone):
    phone.record_board_keys()
    # Each control is its key: pressed with the finger down, once however
    # long it stays, and released with it up.
    for label, code in DIRECTIONS.items():
        control = "[aria-label='%s']" % label
        touch_points(phone.driver, "touchStart", [centre_of(phone.driver, control)])
        phone.page_frames(10, HELD_MS)
        assert phone.sent_keys() == ["keydown %d" % code], label + " held is not one press"
        touch_points(phone.driver, "touchEnd", [])
        assert phone.sent_keys() == ["keyup %d" % code], label + " let go is not a release"
    tap_element(phone.driver, "#new-game")
    assert phone.sent_keys() == ["keydown 78", "keyup 78"], "New game is not N"
    # A swipe is the arrow of its diagonal; a tap, or a stroke too short, is nothing.
    x, y = centre_of(phone.driver, "#screen")
    for dx, dy, code in ((40, 40, 39), (-40, 40, 40), (-40, -40, 37), (40, -40, 38),
                         (30, 5, 39), (0, -30, 38)):
        touch_stroke(phone.driver, x, y, dx, dy)
        assert phone.sent_keys() == ["keydown %d" % code, "keyup %d" % code], \
            "a swipe by (%d, %d) is not key %d" % (dx, dy, code)
    for dx, dy in ((0, 0), (10, 10), (-15, 12)):
        touch_stroke(phone.driver, x, y, dx, dy)
        assert phone.sent_keys() == [], "a stroke of (%d, %d) pressed a key" % (dx, dy)
    phone.assert_console_clean()


def test_taps_and_swipes_play(phone):
    # A new game's board stands still for its first seconds, so a change
    # right after a tap is the tap's.
    tap_element(phone.driver, "#new-game")
    moves_seen(phone, [(label, lambda label=label: tap_element(
        phone.driver, "[aria-label='%s']" % label)) for label in DIRECTIONS],
        "taps on the direction controls")
    x, y = centre_of(phone.driver, "#screen")
    moves_seen(phone, [(dx, lambda dx=dx, dy=dy: touch_stroke(phone.driver, x, y, dx, dy))
                       for dx, dy in ((40, 40), (-40, 40), (-40, -40), (40, -40))],
               "swipes on the board")
    phone.played_until(178)
    mark = phone.caption_mark()
    tap_element(phone.driver, "#new-game")
    phone.wait_for_new_game("a new game from the control", mark)
    assert phone.js("return [window.scrollX, window.scrollY]") == [0, 0], "the page scrolled"
    phone.assert_console_clean()


def pad_button(page, index, pressed):
    page.set_pad_button(index, pressed)
    page.wait_frames(2)  # the page reads the pad once a frame


def press_pad(page, index):
    pad_button(page, index, True)
    pad_button(page, index, False)


def test_a_gamepad_is_keys(phone):
    phone.stub_gamepad()
    phone.record_board_keys()
    # The d-pad (buttons 12 to 15: up, down, left, right) is the arrows of the
    # same names; Start (9) and A (0) are N. Held, a button is one press.
    for button, code in ((12, 38), (13, 40), (14, 37), (15, 39), (9, 78), (0, 78)):
        pad_button(phone, button, True)
        phone.wait_frames(10)  # read as held, frame after frame
        assert phone.sent_keys() == ["keydown %d" % code], \
            "pad button %d is not key %d" % (button, code)
        pad_button(phone, button, False)
        assert phone.sent_keys() == ["keyup %d" % code], "pad button %d let go" % button
    moves_seen(phone, [(button, lambda button=button: press_pad(phone, button))
                       for button in (12, 15, 13, 14)], "the gamepad's d-pad")
    phone.played_until(178)
    mark = phone.caption_mark()
    press_pad(phone, 9)
    phone.wait_for_new_game("a new game from Start", mark)
    phone.assert_console_clean()


# Every control of the page the player can see now: buttons, links, the
# parts that fold, and each checkbox with its label; and the CSS pixels each
# takes.
TARGETS_JS = """
return [...document.querySelectorAll('button, a[href], summary, input[type=checkbox]')]
  .map(e => e.matches('input') ? e.closest('label') || e : e)
  .filter(e => e.checkVisibility({visibilityProperty: true}) && e.getClientRects().length)
  .map(e => { const r = e.getBoundingClientRect();
              return [e.id || e.textContent.trim(), r.width, r.height]; });
"""

@pytest.mark.parametrize("screen", [PHONE, (320, 568, 2.0)], ids=["390", "320"])
def test_every_control_is_a_fingers_size(game, screen):
    page = game(phone=screen, speed=1, start=False, scripts=[NOTHING_TAKES_A_LINK_JS])
    seen = {}

    def measure(state):
        targets = page.js(TARGETS_JS)
        assert targets, "no controls seen " + state
        for name, width, height in targets:
            seen[name] = min(width, height)
            assert width >= 44 and height >= 44, "%s: %s is %.1f x %.1f CSS px" % (
                state, name, width, height)

    page.wait("the start card", page.start_card_shown)
    measure("on the start card")
    page.start_game()
    page.js("document.getElementById('output').open = true")
    measure("in play")
    tap_element(page.driver, "#pause")
    page.wait("the pause", lambda: page.js("return !document.getElementById('paused').hidden"))
    measure("paused")
    tap_element(page.driver, "#resume")
    finish_game(page)
    page.wait("Watch the replay", lambda: page.js(
        "return !document.getElementById('replay-link').hidden"))
    measure("after a game")
    link = page.js("return document.getElementById('replay-link').href")
    tap_element(page.driver, "#share")
    page.wait("the share dialog", lambda: page.js(
        "return document.getElementById('share-dialog').open"))
    measure("in the share dialog")
    page.js("document.getElementById('share-dialog').close()")
    page.tap(Keys.ESCAPE)
    page.wait("the end", lambda: page.js("return !document.getElementById('ended').hidden"))
    measure("after Escape")
    page.open(link)
    page.wait("the replay's controls", lambda: page.js(
        "return !document.getElementById('replay-bar').hidden"))
    measure("in a replay")
    for name in ("start-game", "resume", "replay-link", "share", "play-again", "share-copy",
                 "share-close", "restart", "replay-pause", "replay-leave", "Show the touch controls",
                 "How to play", "Output", "pause", "fullscreen", "new-game"):
        assert name in seen, "%s was never seen: %s" % (name, sorted(seen))
