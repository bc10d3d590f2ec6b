# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The end of a game on the web page, in headless Chromium: when the time is
up, a panel with the final score in the first screen on desktops and phones,
heard by a screen reader, and Play again; the browser asked to keep the
site's storage; after Escape, Play again plays a fresh game with the server
gone; and the output lines folded away."""

import re

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from game_page import FIRST_SCREENS
from headless_chromium import stop
from score_page import finish_game

# What the live region said, and each time left the heading showed, in order.
HEARD_JS = """
window.heard = [];
window.timesShown = [];
document.addEventListener('DOMContentLoaded', () => {
  const watch = (id, list) => new MutationObserver(
    () => list.push(document.getElementById(id).textContent)).observe(
    document.getElementById(id), {childList: true, characterData: true, subtree: true});
  watch('announcer', window.heard);
  watch('time-now', window.timesShown);
});
"""

# navigator.storage.persist() answered `answer`, its calls counted.
PERSIST_JS = """
window.persistAsked = 0;
Object.defineProperty(navigator, 'storage', {configurable: true, value: {
  persist: () => { window.persistAsked++; return %s; }}});
"""

PANEL_JS = """
const over = document.getElementById('over');
const r = over.getBoundingClientRect();
const seen = id => document.getElementById(id).offsetParent !== null;
return {shown: !over.hidden, text: over.innerText, top: r.top, bottom: r.bottom,
        left: r.left, right: r.right, height: innerHeight, width: innerWidth,
        replay: seen('replay-link'), share: seen('share'), again: seen('play-again'),
        newBest: seen('new-best')};
"""

@pytest.mark.parametrize("screen", FIRST_SCREENS, ids=[screen[0] for screen in FIRST_SCREENS])
def test_a_finished_game_shows_its_score_in_the_first_screen(on_screen, page_url, screen):
    what = screen[0]
    page = on_screen(screen, speed=1, scripts=[HEARD_JS, PERSIST_JS % "Promise.resolve(false)"])
    page.open(page_url)
    score, _ = finish_game(page)
    page.wait("Watch the replay", lambda: page.js(PANEL_JS)["replay"])
    panel = page.js(PANEL_JS)
    assert panel["text"].startswith("Final score %d\n" % score), "%s: %r" % (what, panel["text"])
    assert "Best: %d" % score in panel["text"] and panel["newBest"], panel["text"]
    assert panel["share"] and panel["again"]
    assert 0 <= panel["top"] and panel["bottom"] <= panel["height"] and 0 <= panel["left"] and \
        panel["right"] <= panel["width"], "%s: the panel is not all in the first screen: %s" % (
            what, panel)
    assert page.js("return window.scrollY") == 0
    assert "Time is up. Final score: %d." % score in page.js("return window.heard")
    # The heading counted down to 0:00, its seconds in two digits ("0:09").
    times = page.js("return window.timesShown")
    assert times[-1] == "0:00" and any(re.fullmatch(r"\d:0\d", t) for t in times[:-1]) and all(
        re.fullmatch(r"\d:\d\d", t) for t in times), "the heading showed %s" % times[-12:]
    # The browser is asked once to keep the scores; it said no, and the page
    # goes on as before.
    assert page.js("return window.persistAsked") == 1
    # Play again is a new game, and the panel goes.
    mark = page.caption_mark()
    page.driver.find_element(By.ID, "play-again").click()
    page.wait_for_new_game("a new game", mark)
    page.wait("the panel to go", lambda: not page.js(PANEL_JS)["shown"])
    assert page.js("return document.activeElement.id") == "screen"
    page.assert_console_clean()


def test_storage_that_cannot_persist_changes_nothing(game):
    page = game(speed=1, scripts=[PERSIST_JS % "Promise.reject(new Error('no'))"])
    score, now = finish_game(page)
    assert page.js("return window.persistAsked") == 1
    assert now["best"] == "Best: %d" % score
    mark = page.caption_mark()
    page.new_game()
    page.wait_for_new_game("a new game", mark)
    second, _ = finish_game(page)
    assert page.js("return window.persistAsked") == 1, "asked again after the second game"
    page.assert_console_clean()


def test_play_again_after_escape_plays_with_the_server_gone(serve, web_dir, game):
    served = serve(web_dir)
    page = game(url=served.url)
    page.played_until(178)
    page.tap(Keys.ESCAPE)
    page.wait("the end notice", lambda: page.js(
        "return !document.getElementById('ended').hidden"))
    assert page.js("return document.getElementById('ended').innerText").startswith(
        "The game has ended")
    assert page.js("return document.activeElement.id") == "restart"
    stop(served.process)  # no network round trip, and no worker needed
    mark = page.caption_mark()
    page.driver.find_element(By.ID, "restart").click()
    page.wait_for_new_game("a fresh game", mark)
    assert page.js("return document.getElementById('ended').hidden")
    page.wait("its clock to run", lambda: page.clock_ran(180))
    # Its keys reach it, its end is told as the first game's was.
    page.tap(Keys.ESCAPE)
    page.wait("the second end", lambda: page.log().count("fps=") == 2)
    assert page.log().count("go\n") == 1, "the program ran its start-up again"
    page.assert_console_clean()


def test_the_output_is_folded_at_the_foot(game):
    page = game()
    assert not page.js("return document.getElementById('output').open")
    assert page.js("return document.querySelector('#output summary').textContent") == "Output"
    assert page.log().startswith("go\nDie size = 32\n")
    assert not page.js("return document.getElementById('log').checkVisibility()")
