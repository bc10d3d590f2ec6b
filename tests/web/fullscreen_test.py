#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Full screen in headless Chromium: the button puts the caption, the board
and its controls on the whole screen, the board refitted; Escape leaves full
screen and leaves the game running, whether the browser takes its press (as
browsers do) or the page sees it; outside full screen Escape still ends the
game; and where the browser has no full screen the button is not shown.

Usage: fullscreen_test.py WEB_DIR
"""

import os
import re
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_test import (GAME_TITLE, board_scale, check, check_console_clean,  # noqa: E402
                          chromium_on, moves_seen, open_game, run_main, sent_keys, visible,
                          wait_for)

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


def browser_escape(page):
    """Escape pressed and released on the keyboard: the browser sees it first."""
    for kind in ("keyDown", "keyUp"):
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "key": "Escape", "code": "Escape",
            "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27})
        time.sleep(0.1)


def page_escape(page):
    """Escape pressed and released with the page seeing both."""
    page.keys(("down", Keys.ESCAPE), 0.1, ("up", Keys.ESCAPE))


def check_still_playing(page, after):
    """The game runs on: its clock ticks, no final line, no end notice."""
    title = page.title()
    wait_for("the clock to tick after " + after, lambda: page.title() != title, timeout=3)
    check(GAME_TITLE.match(page.title()), "caption after %s: %s" % (after, page.title()))
    check("fps=" not in page.log(), after + " ended the game")
    check(page.js("return document.getElementById('ended').hidden"), after + " ended the game")


def check_fullscreen(page):
    button = page.driver.find_element(By.ID, "fullscreen")
    check(button.is_displayed(), "no full-screen button")
    check(page.js(STATE_JS) == [None, "false"], "full screen before asking: %s" % page.js(STATE_JS))
    window = page.js("return [innerWidth, innerHeight]")
    page.js(BOARD_KEYS_JS)
    for leave, how in ((browser_escape, "Escape taken by the browser"),
                       (page_escape, "Escape seen by the page"),
                       (lambda page: button.click(), "the button again")):
        button.click()
        wait_for("full screen", lambda: in_fullscreen(page))
        wait_for("the board to refit to the screen",
                 lambda: page.js("return [innerWidth, innerHeight]") != window)
        check(board_scale(page) >= 1, "the board is not at a whole scale in full screen")
        for part in ("#caption", "#screen", "#fullscreen"):
            check(visible(page, part), part + " is not shown in full screen")
        # The board has the keys, in full screen too.
        check(page.js("return document.activeElement.id") == "screen", "the board lost the focus")
        moves_seen(page, [(key, lambda key=key: page.keys(("down", key), 0.05, ("up", key)))
                          for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT,
                                      Keys.ARROW_UP)], "the arrow keys in full screen")
        sent_keys(page)
        leave(page)
        wait_for("full screen to end by " + how, lambda: page.js(STATE_JS) == [None, "false"])
        check("keyup 27" not in sent_keys(page), how + ": the game got the release of Escape")
        check_still_playing(page, how)
        wait_for("the board to refit to the window",
                 lambda: page.js("return [innerWidth, innerHeight]") == window)
    # Outside full screen Escape is the game's again: its release ends it.
    page_escape(page)
    wait_for("the fps= line", lambda: re.search(r"^fps=", page.log(), re.M))


NO_FULLSCREEN_JS = """
Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});
"""


def check_no_fullscreen(page, url):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_FULLSCREEN_JS})
    page.driver.get(url)
    wait_for("the game's caption", lambda: GAME_TITLE.match(page.title()), timeout=30)
    check(page.js("return document.getElementById('fullscreen').offsetParent === null"),
          "a full-screen button where the browser has no full screen")
    check(board_scale(page) == 2, "the board is not at twice its size without the button")


def main():
    folder = sys.argv[1]
    with chromium_on(folder) as (driver, url):
        page = open_game(driver, url)
        check_fullscreen(page)
        check_no_fullscreen(page, url)
        check_console_clean(page)
        print("fullscreen test passed")


if __name__ == "__main__":
    run_main(main)
