# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page by keyboard and screen reader, in headless Chromium: a focus ring
seen around the board and every control; the game's keys reaching the game
from wherever the focus is, arrows never scrolling; one polite live region
that stays quiet while the clock ticks and speaks of a new score and of the
end; axe-core finding nothing, on the page and on each of the cards laid
over the board and in the share dialog; and the help below the board in one
order on every screen."""

import json

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from board_moves import arrow_keys, moves_seen
from game_page import NOTHING_TAKES_A_LINK_JS, PHONE
from headless_chromium import screenshot
from score_page import finish_game

FOCUSABLE = ["#screen", "[aria-label='Left']", "[aria-label='Up']", "[aria-label='Down']",
             "[aria-label='Right']", "#new-game", "#pause", "#fullscreen", "#show-touch"]
ARROWS = (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_UP)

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


def assert_ring(page, selector):
    """Focused from the keyboard, the element has a ring around it, outside
    its own box: for the board, off the game's pixels."""
    page.js("document.querySelector(arguments[0]).focus()", selector)
    assert page.js("return document.activeElement.matches(':focus-visible')"), \
        selector + " takes no visible focus from the keyboard"
    ringed, perimeter = ring_band(page, selector)
    page.js("document.activeElement.blur()")
    plain, _ = ring_band(page, selector)
    changed = sum(a != b for a, b in zip(ringed, plain))
    assert len(ringed) == len(plain) and changed >= perimeter, \
        "no focus ring seen around %s (%d pixels changed)" % (selector, changed)


def run_axe(page, axe_js, what):
    page.js(axe_js)
    result = page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']})"
        ".then(r => done(JSON.stringify(r.violations)), e => done(JSON.stringify(String(e))))")
    violations = json.loads(result)
    assert violations == [], "axe-core on %s: %s" % (what, [
        (v["id"], [n["target"] for n in v["nodes"]]) for v in violations]
        if isinstance(violations, list) else violations)


def test_axe_finds_nothing(game, axe_js):
    page = game()
    run_axe(page, axe_js, "the page")
    page.driver.find_element(By.ID, "show-touch").click()
    run_axe(page, axe_js, "the page with its touch controls")
    page.assert_console_clean()


def test_axe_finds_nothing_on_the_cards_and_the_dialog(game, axe_js):
    page = game(speed=1, start=False, scripts=[NOTHING_TAKES_A_LINK_JS])
    page.wait("the start card", page.start_card_shown)
    run_axe(page, axe_js, "the start card")
    assert_ring(page, "#start-game")
    page.start_game()
    page.tap("p")
    page.wait("the pause", lambda: page.js("return !document.getElementById('paused').hidden"))
    run_axe(page, axe_js, "the paused card")
    assert_ring(page, "#resume")
    page.tap("p")
    finish_game(page)
    page.wait("Watch the replay", lambda: page.js(
        "return !document.getElementById('replay-link').hidden"))
    run_axe(page, axe_js, "a finished game's panel")
    for selector in ("#replay-link", "#share", "#play-again"):
        assert_ring(page, selector)
    page.driver.find_element(By.ID, "share").click()
    page.wait("the share dialog", lambda: page.js(
        "return document.getElementById('share-dialog').open"))
    run_axe(page, axe_js, "the share dialog")
    page.driver.find_element(By.ID, "share-close").click()
    page.assert_console_clean()


def test_every_control_shows_a_focus_ring(game):
    page = game()
    page.driver.find_element(By.ID, "show-touch").click()
    # Keyboard use first, as a player tabbing about: then focus shows. (Tab
    # from the board stays in the page, on the first touch control.)
    page.focus_board()
    ActionChains(page.driver).send_keys(Keys.TAB).perform()
    assert page.js("return document.activeElement.getAttribute('aria-label')") == "Left", \
        "Tab from the board does not go to the first control"
    for selector in FOCUSABLE:
        assert_ring(page, selector)
    page.assert_console_clean()


FOCUS = {"the body": "document.activeElement.blur()",
         "a button": "document.getElementById('fullscreen').focus()"}


@pytest.mark.parametrize("where", FOCUS)
def test_the_game_keys_work_from_anywhere(game, where):
    """With the focus on the body or on a control, the arrows still move the
    figure and never scroll the page."""
    page = game()
    assert page.js("return document.documentElement.scrollHeight > innerHeight"), \
        "the page is too short to scroll at all"
    page.record_board_keys()
    page.js(FOCUS[where])
    page.keys(("down", Keys.ARROW_LEFT), ("up", Keys.ARROW_LEFT), ("down", "f"), ("up", "f"))
    assert page.sent_keys() == ["keydown 37", "keyup 37", "keydown 70", "keyup 70"], \
        "the game's keys on %s do not reach the board" % where
    page.keys(("down", Keys.TAB), ("up", Keys.TAB))
    assert page.sent_keys() == [], "Tab on %s reached the board" % where
    page.js(FOCUS[where] + "; window.scrollTo(0, 0)")
    moves_seen(page, arrow_keys(page, ARROWS), "the arrow keys on " + where)
    assert page.js("return document.activeElement.id") != "screen", \
        "the keys moved the focus from %s to the board" % where
    page.assert_console_clean()


def test_n_on_the_body_starts_a_new_game(game):
    page = game()
    page.js("document.activeElement.blur()")
    page.played_until(178)
    mark = page.caption_mark()
    page.keys(("down", "n"), ("up", "n"))
    page.wait_for_new_game("a new game after N on the body", mark)
    page.assert_console_clean()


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


def test_the_live_region_speaks_of_scores_and_the_end_only(game):
    # The clock five times as fast: the heading's clock ticks five times a second.
    page = game(speed=5)
    regions = page.js(LIVE_JS)
    assert regions == [["announcer", None, "status"]], "live regions: %s" % regions
    assert page.js(
        "return document.getElementById('caption').closest('[aria-live], [role]') === null"), \
        "the heading is inside a live region"
    page.js(WATCH_JS)
    page.wait("the heading's clock to tick four times",
              lambda: page.js("return window.captions") >= 4)
    assert heard(page) == [], "the live region spoke while the clock ticked"
    # The game hands the page its numbers (web/page_calls.js): a new score,
    # and the end of the time.
    page.js("Module.onStatus(12, 160)")
    page.wait("the new score said", lambda: "Score: 12" in heard(page))
    page.js("Module.onStatus(12, 0)")
    page.wait("the end of the time said",
              lambda: "Time is up. Final score: 12." in heard(page))
    page.assert_console_clean()


def test_the_end_is_said_and_the_page_after_it_is_whole(game, axe_js):
    page = game()
    page.focus_board()
    page.js(WATCH_JS)
    page.keys(("down", Keys.ESCAPE), ("up", Keys.ESCAPE))
    page.wait("the end notice", lambda: page.js("return !document.getElementById('ended').hidden"))
    page.wait("the end said", lambda: any("game has ended" in text for text in heard(page)))
    run_axe(page, axe_js, "the page after the end")
    assert_ring(page, "#restart")
    page.assert_console_clean()


# The help's headings as the page lays them out, from the top down.
HELP_HEADINGS_JS = """
return [...document.querySelectorAll('#about h2')]
  .map(h => [h.getBoundingClientRect().top, h.textContent])
  .sort((a, b) => a[0] - b[0]).map(h => h[1]);
"""


@pytest.mark.parametrize("phone", [None, PHONE], ids=["desktop", "phone"])
def test_the_help_comes_in_one_order_on_a_desktop_and_a_phone(game, phone):
    """On a touch screen too, the keys come before touch and gamepad, as they
    are read out."""
    page = game(phone=phone, start=False)
    page.wait("the start card", page.start_card_shown)
    assert page.js("return document.body.classList.contains('touch')") == (phone is not None)
    assert page.js(HELP_HEADINGS_JS) == ["How to play", "Keys", "Touch and gamepad", "Details"]
