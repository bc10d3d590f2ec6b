# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Replay links made by hand, opened in headless Chromium: records with more
actions than a game makes, and one whose last frame is not the one it claims,
are refused as damaged links, as tools/replay-check refuses them; a link at
the limits replays, its probe's lines printed as play prints them.

The web build's checker program (PIPSTORM_REPLAY_CHECK_JS) finds what the
links claim."""

import pytest

from game_page import GamePage
from replay_records import claiming_what_it_reaches, link_text, probe_storm, record

QUEUE = 10000  # the actions of one drain
MOST = 16384  # and of one game
KEPT_LINES = 300  # the page's log

# The page's main-thread work in frames of over 50 ms, as the browser times it.
SLOW_FRAMES_JS = """
window.slowFrames = [];
new PerformanceObserver(list => {
  for (const entry of list.getEntries()) window.slowFrames.push(entry.duration);
}).observe({type: 'long-animation-frame', buffered: true});
"""
STATE_JS = """
const shown = id => !document.getElementById(id).hidden;
return {damaged: shown('replay-damaged'), bar: shown('replay-bar'),
        note: document.getElementById('replay-note').textContent, address: location.href,
        log: [...document.getElementById('log').childNodes].map(n => n.textContent),
        slowFrames: window.slowFrames};
"""


def link(url, record_bytes):
    return url + "#replay=" + link_text(record_bytes)


def answered(page):
    """The page's state once it shows the replay or says the link is damaged."""
    return page.wait("the replay or the damaged link's message", lambda: (
        lambda state: (state["bar"] or state["damaged"]) and state)(page.js(STATE_JS)))


def another_last_frame():
    storm = probe_storm([3])
    right = claiming_what_it_reaches(storm)
    return record(storm, 0, int.from_bytes(right[-12:-4], "little") ^ 1)


@pytest.fixture(scope="module")
def refusing(module_chromium):
    """One page for the refused links: each case opens its link afresh."""
    return GamePage(module_chromium())


@pytest.mark.parametrize("make", [
    lambda: claiming_what_it_reaches(probe_storm([1, QUEUE // 2 + 1])),
    lambda: claiming_what_it_reaches(probe_storm([QUEUE // 2, (MOST - QUEUE - 2) // 2], 2)),
    another_last_frame,
], ids=["a pass past a drain's actions", "more actions than a game's",
        "another last frame claimed"])
def test_links_past_what_a_game_makes_or_claiming_another_frame_are_damaged(
        refusing, module_page_url, make):
    page = refusing
    page.driver.get("about:blank")  # then the link's page, a document of its own
    # The visit's own game plays: open() waits for its caption.
    page.open(link(module_page_url, make()))
    state = answered(page)
    assert state["damaged"] and not state["bar"]
    assert state["address"] == module_page_url


def test_a_link_at_the_limits_replays_its_lines_as_play_prints_them(game, page_url):
    # 8,191 probe reports, 5,000 of them in one pass: the console keeps every
    # line, the page's log its last ones.
    pairs = [QUEUE // 2, (MOST - QUEUE - 2) // 2]
    page = game(url=link(page_url, claiming_what_it_reaches(probe_storm(pairs, 1))),
                scripts=[SLOW_FRAMES_JS])
    state = answered(page)
    assert state["bar"] and "reaches 0 points" in state["note"], state["note"]

    def console():
        return [e["message"] for e in page.read_console() if "FPS = " in e["message"]]
    page.wait("the probe's lines in the console", lambda: len(console()) >= sum(pairs))
    state = page.js(STATE_JS)
    assert len(console()) == sum(pairs)
    fps = [line for line in state["log"] if line.startswith("FPS = ")]
    assert len(fps) == len(state["log"]) == KEPT_LINES
    print("at the limits: frames over 50 ms took %s ms" % [round(ms) for ms in
                                                         state["slowFrames"]])
