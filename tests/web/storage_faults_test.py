# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page's scores when its storage fails, in headless Chromium: garbage
under the key, storage that throws, a full quota, and storage that fails as
the page loads. The game goes on, and the page says so once where scores
cannot be kept."""

import json

import pytest

from game_page import GamePage
from score_page import KEY, SEEDED, finish_game, state, store, stored

REAL = 1
NOT_KEPT = "This browser does not let the page keep scores"

GARBAGE = [
    "{not json", "", "null", "42", '"text"', "[]", "[1, 2]",
    '{"best": "many", "games": []}', '{"best": 3, "games": {}}', '{"best": -1, "games": []}',
    '{"best": 1.5, "games": []}', '{"best": 3}',
    '{"version": 0, "scores": [5, 3]}',  # another layout
]


@pytest.fixture(scope="module")
def visited(module_chromium, module_page_url):
    """One page for the garbage: each case stores its own and loads the page afresh."""
    page = GamePage(module_chromium(), speed=REAL)
    page.open(module_page_url)
    return page


@pytest.mark.parametrize("text", GARBAGE)
def test_garbage_under_the_key_is_ignored(visited, text):
    page = visited
    page.forget_console()
    store(page, text)
    page.reload()
    now = state(page)
    assert not now["bar"] and not now["recent"] and not now["notKept"], \
        "with %r stored: %s" % (text, now)
    page.assert_console_clean()


def test_entries_of_another_shape_are_dropped_alone(game):
    page = game(speed=REAL)
    store(page, json.dumps(
        {"best": 9, "games": [{"score": 9, "date": 1}, {"score": "x", "date": 2}, None,
                              {"score": 4, "date": 1e300}, {"score": -2, "date": 3}]}))
    page.reload()
    now = state(page)
    assert now["best"] == "Best: 9" and now["games"] == [9], "partly readable: %s" % now
    page.assert_console_clean()


def test_the_next_game_replaces_what_was_unreadable(game):
    page = game(speed=REAL)
    store(page, GARBAGE[0])
    page.reload()
    score, now = finish_game(page)
    kept = stored(page)
    assert kept == {"best": score, "games": [{"score": score, "date": kept["games"][0]["date"]}]}, \
        "stored after the garbage: %s" % now["stored"]
    page.assert_console_clean()


THROWING = {
    # Site data disabled: even reading window.localStorage throws.
    "site data disabled": """
        Object.defineProperty(window, 'localStorage', {configurable: true, get() {
          throw new DOMException('The operation is insecure.', 'SecurityError'); }});""",
    "every call throws": """
        for (const name of ['getItem', 'setItem', 'removeItem', 'key', 'clear']) {
          Storage.prototype[name] = () => { throw new DOMException('denied', 'SecurityError'); };
        }""",
}


@pytest.mark.parametrize("script", THROWING.values(), ids=THROWING.keys())
def test_storage_that_throws_keeps_the_visits_scores(game, script):
    page = game(speed=REAL, scripts=[script])
    now = state(page)
    assert now["notKept"] and not now["bar"], "at the start: %s" % now
    score, now = finish_game(page)
    assert now["best"] == "Best: %d" % score and now["games"] == [score], \
        "without storage: %s" % now
    assert now["text"].count(NOT_KEPT) == 1, "the note is not said once: %r" % now["text"]
    page.assert_console_clean()


def seeded_then(script):
    """A script that seeds the stored scores on the first visit, then runs `script`."""
    return "if (localStorage.getItem(%s) === null) localStorage.setItem(%s, %s);\n%s" % (
        json.dumps(KEY), json.dumps(KEY), json.dumps(json.dumps(SEEDED)), script)


FULL_QUOTA = seeded_then("""
    Storage.prototype.setItem = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };""")


def test_a_full_quota_keeps_what_was_stored(game):
    page = game(speed=REAL, scripts=[FULL_QUOTA])
    now = state(page)
    assert now["best"] == "Best: 50" and not now["notKept"], "at the start: %s" % now
    score, now = finish_game(page)
    assert now["notKept"], "a refused write is not said"
    assert now["best"] == "Best: 50" and now["games"] == [score, 50, 7], \
        "after a refused write: %s" % now
    assert now["stored"] == json.dumps(SEEDED), "the stored scores changed: %s" % now["stored"]
    page.new_game()
    second, now = finish_game(page)
    assert now["games"] == [second, score, 50, 7], "this visit's games: %s" % now["games"]
    assert now["text"].count(NOT_KEPT) == 1, "the note is not said once"
    page.assert_console_clean()


# Storage that fails as the page loads but works by the game's end.
UNREADABLE_AT_FIRST = seeded_then("""
    const getItem = Storage.prototype.getItem;
    let failed = false;
    Storage.prototype.getItem = function (key) {
      if (!failed) { failed = true; throw new DOMException('busy', 'UnknownError'); }
      return getItem.call(this, key);
    };""")


def test_storage_unreadable_at_first_keeps_what_it_held(game):
    # What it held stays, and is not replaced by this visit's game alone.
    page = game(speed=REAL, scripts=[UNREADABLE_AT_FIRST])
    assert state(page)["notKept"] and not state(page)["bar"], "at the start: %s" % state(page)
    score, now = finish_game(page)
    kept = stored(page)
    assert kept["best"] == 50 and [g["score"] for g in kept["games"]] == [score, 50, 7], \
        "stored after a failed first read: %s" % kept
    assert now["best"] == "Best: 50", "shown: %s" % now["best"]
    page.assert_console_clean()
