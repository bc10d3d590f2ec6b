#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page by keyboard and screen reader, in headless Chromium: a focus ring
seen around the board and every control; the game's keys reaching the game
from wherever the focus is, arrows never scrolling; one polite live region
that stays quiet while the clock ticks and speaks of a new score and of the
end; and axe-core finding nothing.

Usage: access_test.py WEB_DIR AXE_JS
"""

import json
import os
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_test import (KEY_RECORDER_JS, check, check_console_clean, chromium_on,  # noqa: E402
                          moves_seen, open_game, run_main, sent_keys, two_seconds_played,
                          wait_for, wait_for_new_game)
from headless_chromium import screenshot  # noqa: E402

FOCUSABLE = ["#screen", "[aria-label='Left']", "[aria-label='Up']", "[aria-label='Down']",
             "[aria-label='Right']", "#new-game", "#fullscreen", "#show-touch"]

BOX_JS = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left, r.top, r.right, r.bottom];
"""


def ring_band(page, selector):
    """The screen's pixels 2 to 8 CSS pixels outside the element's box, and
    the length of that box's edge."""
    left, top, right, bottom = (round(v) for v in page.js(BOX_JS, selector))
    width, height, rgb = screenshot(page.driver)
    band = [rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
            for y in range(max(0, top - 8), min(height, bottom + 8))
            for x in range(max(0, left - 8), min(width, right + 8))
            if x < left - 2 or x >= right + 2 or y < top - 2 or y >= bottom + 2]
    return band, 2 * (right - left + bottom - top)


def check_ring(page, selector):
    """Focused from the keyboard, the element has a ring around it, outside
    its own box: for the board, off the game's pixels."""
    page.js("document.querySelector(arguments[0]).focus()", selector)
    check(page.js("return document.activeElement.matches(':focus-visible')"),
          selector + " takes no visible focus from the keyboard")
    ringed, perimeter = ring_band(page, selector)
    page.js("document.activeElement.blur()")
    plain, _ = ring_band(page, selector)
    changed = sum(a != b for a, b in zip(ringed, plain))
    check(len(ringed) == len(plain) and changed >= perimeter,
          "no focus ring seen around %s (%d pixels changed)" % (selector, changed))


def check_focus_rings(page):
    page.driver.find_element(By.ID, "show-touch").click()
    # Keyboard use first, as a player tabbing about: then focus shows. (Tab
    # from the board stays in the page, on the first touch control.)
    page.js("document.getElementById('screen').focus()")
    ActionChains(page.driver).send_keys(Keys.TAB).perform()
    check(page.js("return document.activeElement.getAttribute('aria-label')") == "Left",
          "Tab from the board does not go to the first control")
    for selector in FOCUSABLE:
        check_ring(page, selector)
    page.driver.find_element(By.ID, "show-touch").click()


def check_keys_from_anywhere(page):
    """With the focus on the body or on a control, the arrows still move the
    figure and never scroll the page, and N starts a new game."""
    check(page.js("return document.documentElement.scrollHeight > innerHeight"),
          "the page is too short to scroll at all")
    page.js(KEY_RECORDER_JS)
    for where, focus in (("the body", "document.activeElement.blur()"),
                         ("a button", "document.getElementById('fullscreen').focus()")):
        page.js(focus)
        sent_keys(page)
        page.keys(("down", Keys.ARROW_LEFT), ("up", Keys.ARROW_LEFT), ("down", "f"), ("up", "f"))
        check(sent_keys(page) == ["keydown 37", "keyup 37", "keydown 70", "keyup 70"],
              "the game's keys on %s do not reach the board" % where)
        page.keys(("down", Keys.TAB), ("up", Keys.TAB))
        check(sent_keys(page) == [], "Tab on %s reached the board" % where)
        page.js(focus + "; window.scrollTo(0, 0)")
        moves_seen(page, [(key, lambda key=key: page.keys(("down", key), 0.05, ("up", key)))
                          for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT,
                                      Keys.ARROW_UP)], "the arrow keys on " + where)
        check(page.js("return document.activeElement.id") != "screen",
              "the keys moved the focus from %s to the board" % where)
    page.js("document.activeElement.blur()")
    before = two_seconds_played(page)
    page.keys(("down", "n"), ("up", "n"))
    wait_for_new_game(page, "a new game after N on the body", before)
    page.js("document.getElementById('screen').focus()")


LIVE_JS = """
return Array.from(document.querySelectorAll(
    '[aria-live], [role=status], [role=alert], [role=log], [role=marquee], [role=timer]'),
  e => [e.id, e.getAttribute('aria-live'), e.getAttribute('role')]);
"""

WATCH_JS = """
window.heard = [];
window.captions = 0;
new MutationObserver(() => window.heard.push(document.getElementById('announcer').textContent))
  .observe(document.getElementById('announcer'), {childList: true, characterData: true, subtree: true});
new MutationObserver(() => window.captions++)
  .observe(document.getElementById('caption'), {childList: true, characterData: true, subtree: true});
"""


def heard(page):
    return page.js("const h = window.heard; window.heard = []; return h")


def check_live_region(page):
    regions = page.js(LIVE_JS)
    check(regions == [["announcer", None, "status"]], "live regions: %s" % regions)
    check(page.js("return document.getElementById('caption').closest('[aria-live], [role]') === null"),
          "the caption is inside a live region")
    page.js(WATCH_JS)
    time.sleep(5)
    check(page.js("return window.captions") >= 4, "the caption's clock did not tick")
    check(heard(page) == [], "the live region spoke while the clock ticked")
    # SDL sets the page's title from the game's caption: a caption with a new
    # score, and the one at the end of the time.
    page.js("document.title = 'Pipstorm - Score: 12 - Time: 2:40'")
    wait_for("the new score said", lambda: "Score: 12" in heard(page), timeout=2)
    page.js("document.title = 'Game Over - N for New Game'")
    wait_for("the end of the time said",
             lambda: any(text.startswith("Time is up.") for text in heard(page)), timeout=2)


def run_axe(page, axe_js, what):
    page.js(axe_js)
    result = page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']})"
        ".then(r => done(JSON.stringify(r.violations)), e => done(JSON.stringify(String(e))))")
    violations = json.loads(result)
    check(violations == [], "axe-core on %s: %s" % (what, [
        (v["id"], [n["target"] for n in v["nodes"]]) for v in violations]
        if isinstance(violations, list) else violations))


def check_end(page, axe_js):
    page.js("document.getElementById('screen').focus()")
    heard(page)
    page.keys(("down", Keys.ESCAPE), ("up", Keys.ESCAPE))
    wait_for("the end notice", lambda: page.js("return !document.getElementById('ended').hidden"))
    wait_for("the end said", lambda: any("game has ended" in text for text in heard(page)), timeout=2)
    run_axe(page, axe_js, "the page after the end")
    check_ring(page, "#reload")


def main():
    folder, axe_path = sys.argv[1], sys.argv[2]
    with open(axe_path, encoding="utf-8") as axe_file:
        axe_js = axe_file.read()
    with chromium_on(folder) as (driver, url):
        page = open_game(driver, url)
        run_axe(page, axe_js, "the page")
        page.driver.find_element(By.ID, "show-touch").click()
        run_axe(page, axe_js, "the page with its touch controls")
        page.driver.find_element(By.ID, "show-touch").click()
        check_focus_rings(page)
        check_keys_from_anywhere(page)
        check_live_region(page)
        check_end(page, axe_js)
        check_console_clean(page)
        print("access test passed")


if __name__ == "__main__":
    run_main(main)
