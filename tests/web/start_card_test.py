# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The start card, as a new player meets it in headless Chromium: the game
loaded behind it, waiting with its clock, until the player starts it (with
Play, Enter, Space, a tap on the card or one of the game's keys, which then
only starts it); How to play folded for a player who has played before; its
pictures crisp at whole device pixels."""

import json

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from crisp import grid_faults
from game_page import FIRST_SCREENS, GAME_TITLE, PHONE, heading_of
from headless_chromium import screenshot, tap_element
from score_page import SEEDED, store

GOAL = ("Roll and push dice so that at least N dice showing N touch: they sink and score. "
        "Three minutes.")
FIRST_CAPTION = "Pipstorm - Score: 0 - Time: 3:0"

# The key events that reach the board itself, where the game listens.
BOARD_KEYS_JS = """
window.boardKeys = [];
for (const type of ['keydown', 'keyup']) {
  document.getElementById('screen').addEventListener(type,
    e => window.boardKeys.push(type + ' ' + e.keyCode));
}
"""


def heading(page):
    return page.js("return document.getElementById('caption').textContent")


def first_game_caption(page):
    return next((c for c in page.captions() if GAME_TITLE.match(c)), None)


def test_the_game_waits_behind_the_card_until_play(game):
    # The page's clock twenty times as fast: ten seconds of its time with the
    # card up pass in half a second.
    page = game(speed=20, start=False)
    page.wait("the start card", page.start_card_shown)
    card = page.js("return document.getElementById('start').innerText")
    assert card.startswith("Pipstorm\n") and GOAL in card.replace("\n", " "), "the card: %r" % card
    assert page.js("return document.activeElement.id") == "start-game", "Play has not the focus"
    assert page.js("return document.getElementById('start-help').open"), "How to play is folded"
    assert heading(page) == "Score 0 · Time left 3:00"
    drawn = page.page_frames(10, 10000)
    # Ten seconds of the page's time later the program has not run: no frame,
    # no caption of a game, no output line, the heading's clock still full.
    assert drawn == 0 and first_game_caption(page) is None and page.title() == "Pipstorm", page.captions()
    assert page.log() == "" and heading(page) == "Score 0 · Time left 3:00"
    page.set_speed(1)
    page.driver.find_element(By.ID, "start-game").click()
    page.wait_for_play()
    # The game's first caption is a fresh game's: its clock began with Play.
    assert first_game_caption(page) == FIRST_CAPTION, "first caption after 10 s of the card: %s" % (
        page.captions())
    page.wait("the heading to show the caption's numbers",
              lambda: heading(page) == heading_of(page.title()))
    assert page.js("return document.getElementById('start').hidden")
    assert page.js("return document.activeElement.id") == "screen", "the board has not the keys"
    page.assert_console_clean()


def start_with_key(key):
    def start(page):
        page.js("document.activeElement.blur()")
        page.tap(key)
    return start


# Each way a player starts the game, and the key that is then not the game's.
STARTS = [
    ("Play", lambda page: page.driver.find_element(By.ID, "start-game").click(), None),
    ("Enter on Play", lambda page: page.tap(Keys.ENTER), 13),
    ("Enter", start_with_key(Keys.ENTER), 13),
    ("Space", start_with_key(Keys.SPACE), 32),
    ("an arrow", start_with_key(Keys.ARROW_RIGHT), 39),
    ("F", start_with_key("f"), 70),
    ("N", start_with_key("n"), 78),
]


@pytest.mark.parametrize("how, start, key", STARTS, ids=[s[0] for s in STARTS])
def test_each_way_of_starting_starts_only(game, how, start, key):
    page = game(start=False)
    page.wait("the start card", page.start_card_shown)
    page.js(BOARD_KEYS_JS)
    start(page)
    page.wait_for_play()
    assert first_game_caption(page) == FIRST_CAPTION
    # The game gets none of the key that started it, nor its release: had F
    # reached it, its probe would print a line. Its frames go on meanwhile.
    page.wait_frames(20)
    assert page.js("return window.boardKeys") == [], "%s reached the game: %s" % (
        how, page.js("return window.boardKeys"))
    assert "FPS = " not in page.log()
    # And the next keys are the game's.
    page.tap(Keys.ARROW_LEFT)
    page.wait("the next key on the board", lambda: page.js("return window.boardKeys") == [
        "keydown 37", "keyup 37"])


def test_a_tap_on_the_card_starts_the_game(game):
    page = game(phone=PHONE, start=False)
    page.wait("the start card", page.start_card_shown)
    tap_element(page.driver, "#start h2")
    page.wait_for_play()
    assert first_game_caption(page) == FIRST_CAPTION


def test_a_returning_player_finds_how_to_play_folded(game):
    page = game(start=False)
    page.wait("the start card", page.start_card_shown)
    store(page, json.dumps(SEEDED))
    page.reload(start=False)
    page.wait("the start card", page.start_card_shown)
    assert not page.js("return document.getElementById('start-help').open")
    assert page.js("return document.activeElement.id") == "start-game"


PICTURES_JS = """
return [...document.querySelectorAll('#start .pictures img')].map(image => {
  const r = image.getBoundingClientRect();
  return [image.getAttribute('src'), image.naturalWidth, image.naturalHeight,
          +image.getAttribute('width'), +image.getAttribute('height'),
          r.left * devicePixelRatio, r.top * devicePixelRatio,
          r.width * devicePixelRatio, r.height * devicePixelRatio, image.complete];
});
"""

@pytest.mark.parametrize("screen", FIRST_SCREENS, ids=[screen[0] for screen in FIRST_SCREENS])
def test_how_to_plays_pictures_are_crisp(on_screen, page_url, screen):
    what = screen[0]
    page = on_screen(screen)
    page.open(page_url, start=False)
    page.wait("the card's pictures", lambda: page.start_card_shown() and all(
        p[9] for p in page.js(PICTURES_JS)))
    pictures = page.js(PICTURES_JS)
    assert len(pictures) == 4
    shot = screenshot(page.driver)
    checked = 0
    for src, natural_w, natural_h, attr_w, attr_h, left, top, shown_w, shown_h, _ in pictures:
        assert (natural_w, natural_h) == (attr_w, attr_h), "%s is %dx%d, the page says %dx%d" % (
            src, natural_w, natural_h, attr_w, attr_h)
        k = round(shown_w / natural_w)
        assert k >= 1 and abs(shown_w - k * natural_w) < 0.1 and abs(shown_h - k * natural_h) < 0.1, \
            "%s: %s is %.2fx%.2f device pixels" % (what, src, shown_w, shown_h)
        assert abs(left - round(left)) < 0.1 and abs(top - round(top)) < 0.1, \
            "%s: %s at %.2f, %.2f, off the device pixels" % (what, src, left, top)
        x0, y0 = round(left), round(top)
        if y0 + round(shown_h) > shot[1]:
            continue  # below the screen, in the card's scrolled part
        faults, seen = grid_faults(shot, x0, y0, round(shown_w), round(shown_h), k)
        assert not faults and seen > 50, "%s: %s: %s (%d changes)" % (what, src, faults[:1], seen)
        checked += 1
    assert checked >= 2, "%s: %d pictures on the screen" % (what, checked)
