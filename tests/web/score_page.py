# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""What the page keeps of finished games, as a test reads it, and games run
to their end. A game runs at the real pace until a test asks for its end:
then sixty times as fast, a three-minute game in three seconds, and at the
real pace again once it is over, so that no game ends while a test still
looks at the page before it."""

import json

from game_page import GAME_TITLE

KEY = "pipstorm-scores-v1"
FINISH_SPEED = 60

STATE_JS = """
const shown = id => !document.getElementById(id).hidden;
const seen = id => document.getElementById(id).offsetParent !== null;
let stored = null;
try { stored = localStorage.getItem(arguments[0]); } catch (e) { stored = 'threw'; }
return {bar: shown('score-bar'), best: document.getElementById('best').textContent,
        newBest: shown('new-best'), share: seen('share'), notKept: shown('scores-not-kept'),
        shareNote: document.getElementById('share-note').textContent,
        games: [...document.querySelectorAll('#recent-games .points')].map(e => Number(e.textContent)),
        dates: [...document.querySelectorAll('#recent-games time')].map(e => e.dateTime),
        recent: shown('recent'), stored: stored, text: document.body.innerText};
"""

# What the stored value looks like once a few games were kept.
SEEDED = {"best": 50, "games": [{"score": 50, "date": 1700000000000},
                                {"score": 7, "date": 1690000000000}]}


def state(page):
    return page.js(STATE_JS, KEY)


def stored(page):
    text = state(page)["stored"]
    return json.loads(text) if text is not None else None


def store(page, text):
    page.js("localStorage.setItem(arguments[0], arguments[1])", KEY, text)


def finish_game(page):
    """Runs the game in play to its end, and returns its score (the last its
    caption showed) and the page's state once the page has kept it."""
    before = state(page)["dates"][:1]
    mark = page.caption_mark()
    # Its time left, and a little more, at sixty times the pace.
    page.set_speed(FINISH_SPEED, ((page.seconds_left() or 0) + 5) * 1000)

    def kept():
        now = state(page)
        return now["bar"] and now["share"] and now["dates"][:1] != before and now
    now = page.wait("the game's end", kept)
    captions = [GAME_TITLE.match(c) for c in page.captions()[max(0, mark - 1):]]
    scores = [int(c.group(1)) for c in captions if c]
    assert scores, "no caption of the game before its end"
    return scores[-1], now
