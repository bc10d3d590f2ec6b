# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Full screen in headless Chromium: the button puts the caption, the board
and its controls on the whole screen, the board refitted; Escape leaves full
screen and leaves the game running, whether the browser takes its press (as
browsers do) or the page sees it, also when it comes after the browser has
left full screen but before the page has heard; outside full screen Escape
still ends the game; and where the browser has no full screen the button is
not shown."""

import re

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from board_moves import arrow_keys, moves_seen
from game_page import GAME_TITLE, board_scale, visible

ARROWS = (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_UP)

STATE_JS = """
const f = document.fullscreenElement;
return [f ? f.id : null, document.getElementById('fullscreen').getAttribute('aria-pressed')];
"""

# The key events that reach the board itself, where the game listens.
BOARD_KEYS_JS = """
window.sentKeys = [];
for (const type of ['keydown', 'keyup']) {
  document.getElementById('screen').addEventListener(type, e => window.sentKeys.push(type + ' ' + e.keyCode));
}
"""


def in_fullscreen(page):
    return page.js(STATE_JS) == ["game", "true"]


def escape_key(page, kind):
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": kind, "key": "Escape", "code": "Escape",
        "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27})


def browser_escape(page):
    """Escape pressed and released on the keyboard: the browser takes the
    press, and the page has seen full screen end (its fullscreenchange) by
    the release."""
    escape_key(page, "keyDown")
    page.wait("full screen to end on the press", lambda: page.js(STATE_JS) == [None, "false"])
    escape_key(page, "keyUp")


def page_escape(page):
    """Escape pressed and released with the page seeing both."""
    page.keys(("down", Keys.ESCAPE), 0.1, ("up", Keys.ESCAPE))


def the_button(page):
    page.driver.find_element(By.ID, "fullscreen").click()


LEAVES = {"Escape taken by the browser": browser_escape, "Escape seen by the page": page_escape,
          "the button again": the_button}


@pytest.mark.parametrize("how", LEAVES)
def test_full_screen_and_leaving_it(game, how):
    page = game()
    button = page.driver.find_element(By.ID, "fullscreen")
    assert button.is_displayed(), "no full-screen button"
    assert page.js(STATE_JS) == [None, "false"], "full screen before asking: %s" % page.js(STATE_JS)
    window = page.js("return [innerWidth, innerHeight]")
    page.js(BOARD_KEYS_JS)
    button.click()
    page.wait("full screen", lambda: in_fullscreen(page))
    page.wait("the board to refit to the screen",
              lambda: page.js("return [innerWidth, innerHeight]") != window)
    assert board_scale(page.driver) >= 1, "the board is not at a whole scale in full screen"
    for part in ("#caption", "#screen", "#fullscreen"):
        assert visible(page.driver, part), part + " is not shown in full screen"
    # The board has the keys, in full screen too.
    assert page.js("return document.activeElement.id") == "screen", "the board lost the focus"
    moves_seen(page, arrow_keys(page, ARROWS), "the arrow keys in full screen")
    page.sent_keys()

    LEAVES[how](page)
    page.wait("full screen to end by " + how, lambda: page.js(STATE_JS) == [None, "false"])
    assert "keyup 27" not in page.sent_keys(), how + ": the game got the release of Escape"
    runs_on(page, how)
    page.wait("the board to refit to the window",
              lambda: page.js("return [innerWidth, innerHeight]") == window)
    escape_ends_the_game(page)


def runs_on(page, how):
    """The game runs on: its clock ticks, no final line, no end notice."""
    title = page.title()
    page.wait("the clock to tick after " + how, lambda: page.title() != title)
    assert GAME_TITLE.match(page.title()), "caption after %s: %s" % (how, page.title())
    assert "fps=" not in page.log(), how + " ended the game"
    assert page.js("return document.getElementById('ended').hidden"), how + " ended the game"


def escape_ends_the_game(page):
    """Outside full screen Escape is the game's again: its release ends it."""
    page_escape(page)
    page.wait("the fps= line", lambda: re.search(r"^fps=", page.log(), re.M))
    page.assert_console_clean()


# Every key event the window sees, the page's own filter having seen it first.
KEYS_SEEN_JS = """
window.keysSeen = [];
for (const type of ['keydown', 'keyup']) {
  window.addEventListener(type, e => window.keysSeen.push(type + ' ' + e.keyCode), true);
}
"""
# The browser has left full screen (no fullscreenElement) but has not told the
# page yet: its fullscreenchange is held at the window, before the document
# where the page listens, until RELEASE_CHANGE_JS.
HOLD_CHANGE_JS = KEYS_SEEN_JS + """
window.heldChanges = 0;
window.holdChange = event => {
  event.stopPropagation();
  window.heldChanges += 1;
};
window.addEventListener('fullscreenchange', window.holdChange, true);
"""
RELEASE_CHANGE_JS = """
window.removeEventListener('fullscreenchange', window.holdChange, true);
document.getElementById('game').dispatchEvent(new Event('fullscreenchange', {bubbles: true}));
"""


def the_browser_takes_the_press(page):
    escape_key(page, "keyDown")


def the_browser_leaves_before_the_press(page):
    page.js("document.exitFullscreen()")


# How full screen ends before the page hears of it, and which of Escape's
# events come to the page in between.
UNHEARD = {
    "the release after the browser took the press": (the_browser_takes_the_press, ["keyUp"]),
    "the press and release after the browser left": (the_browser_leaves_before_the_press,
                                                     ["keyDown", "keyUp"]),
}


@pytest.mark.parametrize("how", UNHEARD)
def test_escape_before_the_page_hears_full_screen_end(game, how):
    page = game()
    page.js(BOARD_KEYS_JS)
    page.driver.find_element(By.ID, "fullscreen").click()
    page.wait("full screen", lambda: in_fullscreen(page))
    page.js(HOLD_CHANGE_JS)
    leave, events = UNHEARD[how]
    leave(page)
    page.wait("full screen to end unheard", lambda: page.js(
        "return document.fullscreenElement === null && window.heldChanges > 0"))
    escape_kept_from_the_game(page, how, events)
    page.js(RELEASE_CHANGE_JS)
    page.wait("the page to hear full screen end", lambda: page.js(STATE_JS) == [None, "false"])
    runs_on(page, how)
    escape_ends_the_game(page)


# Escape's release where the focus is, as the browser hands it to the page.
ESCAPE_RELEASE_JS = """
const event = new KeyboardEvent('keyup', {key: 'Escape', code: 'Escape', bubbles: true,
  cancelable: true});
Object.defineProperty(event, 'keyCode', {value: 27});
document.activeElement.dispatchEvent(event);
"""


def test_a_release_before_the_browser_has_left_full_screen(game):
    """The browser took Escape's press, and the release comes while full
    screen is still on. Chromium sends no such release for CDP's keys: the
    page is handed it as the browser would."""
    page = game()
    page.js(BOARD_KEYS_JS + KEYS_SEEN_JS)
    the_button(page)
    page.wait("full screen", lambda: in_fullscreen(page))
    how = "a release in full screen"
    page.js(ESCAPE_RELEASE_JS)
    escape_kept_from_the_game(page, how, [])
    the_button(page)
    page.wait("full screen to end", lambda: page.js(STATE_JS) == [None, "false"])
    runs_on(page, how)
    escape_ends_the_game(page)


def escape_kept_from_the_game(page, how, events):
    """Escape's events (CDP's kinds) come to the page, and none reaches the game."""
    for kind in events:
        escape_key(page, kind)
    page.wait("the page to see Escape's release", lambda: page.js(
        "return window.keysSeen.includes('keyup 27')"))
    sent = page.sent_keys()
    assert not [key for key in sent if key.endswith(" 27")], "%s: the game got %s" % (how, sent)


NO_FULLSCREEN_JS = """
Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});
"""


def test_no_button_where_the_browser_has_no_full_screen(game):
    page = game(scripts=[NO_FULLSCREEN_JS])
    assert page.js("return document.getElementById('fullscreen').offsetParent === null"), \
        "a full-screen button where the browser has no full screen"
    assert board_scale(page.driver) == 2, "the board is not at twice its size without the button"
    page.assert_console_clean()
