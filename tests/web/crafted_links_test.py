# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Replay links made by hand, opened in headless Chromium: records with more
actions than a game makes, and one whose last frame is not the one it claims,
are refused as damaged links, as tools/replay-check refuses them; a link at
the limits replays, its probe's lines printed as play prints them.

Run with pytest; PIPSTORM_WEB_DIR names the built folder (build/web) and
PIPSTORM_REPLAY_CHECK_JS the web build's checker program, which finds what
the links claim."""

import os
import re
import sys

import pytest
from selenium.webdriver.support.wait import WebDriverWait

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from headless_chromium import serve, start_chromium, stop  # noqa: E402
from replay_records import claiming_what_it_reaches, link_text, probe_storm, record  # noqa: E402

WAIT_S = 90  # generous: the machine may be many times slower than an idle one
GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: \d+:\d+$")
QUEUE = 10000  # the actions of one drain
MOST = 16384  # and of one game
KEPT_LINES = 300  # the page's log

# The page's main-thread work in frames of over 50 ms, as the browser times it.
WATCH_JS = """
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


@pytest.fixture(scope="module")
def url():
    folder = os.environ.get("PIPSTORM_WEB_DIR", os.path.join(ROOT, "build", "web"))
    # The build writes sw.js once the folder's release is in place.
    if not os.path.isfile(os.path.join(folder, "sw.js")):
        pytest.fail("no sw.js in %s: run make web" % folder)
    server, port = serve(folder)
    yield "http://127.0.0.1:%d/" % port
    stop(server)


@pytest.fixture
def driver(tmp_path):
    driver = start_chromium(str(tmp_path / "chromium"), "--window-size=900,700")
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_JS})
    yield driver
    driver.quit()


def wait(driver, what, predicate):
    return WebDriverWait(driver, WAIT_S, poll_frequency=0.05).until(
        lambda _: predicate(), "timed out waiting for " + what)


def opened(driver, url, record_bytes):
    """The page opened with the record's link, once it shows the replay or
    says the link is damaged."""
    driver.get(url + "#replay=" + link_text(record_bytes))
    return wait(driver, "the replay or the damaged link's message", lambda: (
        lambda state: (state["bar"] or state["damaged"]) and state)(
            driver.execute_script(STATE_JS)))


def another_last_frame():
    storm = probe_storm([3])
    right = claiming_what_it_reaches(storm)
    return record(storm, 0, int.from_bytes(right[-12:-4], "little") ^ 1)


@pytest.mark.parametrize("make", [
    lambda: claiming_what_it_reaches(probe_storm([1, QUEUE // 2 + 1])),
    lambda: claiming_what_it_reaches(probe_storm([QUEUE // 2, (MOST - QUEUE - 2) // 2], 2)),
    another_last_frame,
], ids=["a pass past a drain's actions", "more actions than a game's",
        "another last frame claimed"])
def test_links_past_what_a_game_makes_or_claiming_another_frame_are_damaged(driver, url, make):
    state = opened(driver, url, make())
    assert state["damaged"] and not state["bar"]
    assert state["address"] == url
    # The visit's own game plays.
    wait(driver, "the game's caption", lambda: GAME_TITLE.match(driver.title))


def test_a_link_at_the_limits_replays_its_lines_as_play_prints_them(driver, url):
    # 8,191 probe reports, 5,000 of them in one pass: the console keeps every
    # line, the page's log its last ones.
    pairs = [QUEUE // 2, (MOST - QUEUE - 2) // 2]
    state = opened(driver, url, claiming_what_it_reaches(probe_storm(pairs, 1)))
    assert state["bar"] and "reaches 0 points" in state["note"], state["note"]
    console = []

    def all_lines():
        console.extend(e["message"] for e in driver.get_log("browser") if "FPS = " in e["message"])
        return len(console) >= sum(pairs)
    wait(driver, "the probe's lines in the console", all_lines)
    state = driver.execute_script(STATE_JS)
    assert len(console) == sum(pairs)
    fps = [line for line in state["log"] if line.startswith("FPS = ")]
    assert len(fps) == len(state["log"]) == KEPT_LINES
    print("at the limits: frames over 50 ms took %s ms" % [round(ms) for ms in
                                                         state["slowFrames"]])
