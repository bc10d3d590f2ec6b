# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Today's board end to end, as make leaderboard runs it: a PostgreSQL
cluster of its own in a temporary folder, the server, its worker and the
page made to name the server. A player plays the day's board in headless
Chromium, sped up, and the page shows the rank the server gave once it had
played the record again; the network failing as the record goes keeps the
game, and the page sends it once the server answers again."""

import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import urllib.request

import pytest

from game_page import GAME_TITLE, VIOLATIONS_JS, WAIT_S, GamePage
from page_server import CSP

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RUN_LOCAL = os.path.join(ROOT, "server", "tools", "run-local.js")
CONFIGURE_PAGE = os.path.join(ROOT, "server", "tools", "configure-page.js")
WEB_BUILD = os.environ.get("PIPSTORM_WEB_BUILD_DIR", os.path.join(ROOT, "build", "web-build"))
# The game's pace: a few moves eight times as fast, then the rest at sixty times, so that the
# test is short; the server's frame rule is on the game's clock, which the pace does not touch.
PLAY_SPEED = 8
FINISH_SPEED = 60


@pytest.fixture
def leaderboard(web_dir):
    """make leaderboard's programs, in a temporary folder of their own: the
    page's and the API's addresses."""
    # As root the cluster is the postgres user's, which must reach its folder, as in the
    # server's tests.
    folder = tempfile.mkdtemp(prefix="pipstorm-daily-test-")
    os.chmod(folder, 0o711)
    run = subprocess.Popen(["node", RUN_LOCAL, folder, web_dir, WEB_BUILD],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           start_new_session=True)
    lines = []
    try:
        for line in run.stdout:
            lines.append(line)
            page = re.search(r"open (http://127\.0\.0\.1:\d+/)$", line.strip())
            api = re.search(r"server: (http://127\.0\.0\.1:\d+)/api/", line)
            if api:
                api_url = api.group(1)
            if page:
                break
        else:
            pytest.fail("make leaderboard's programs did not start:\n" + "".join(lines))
        yield page.group(1), api_url
    finally:
        # Its own SIGTERM handler stops the page, the server, the worker and the cluster.
        if run.poll() is None:
            os.kill(run.pid, signal.SIGTERM)
        try:
            run.wait(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
        run.stdout.close()
        shutil.rmtree(folder, ignore_errors=True)


def policies(url):
    """The policy a page's server sends, and the one its markup carries."""
    with urllib.request.urlopen(url) as answer:
        header = answer.headers["Content-Security-Policy"]
        meta = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"',
                         answer.read().decode())
    return header, meta and meta.group(1)


def test_only_a_page_made_for_a_board_connects_to_it(serve, web_dir, tmp_path):
    assert policies(serve(web_dir).url) == (CSP, CSP), "the built page's policy changed"
    site = str(tmp_path / "site")
    subprocess.run(["node", CONFIGURE_PAGE, web_dir, WEB_BUILD, site,
                    "https://api.example.org:8443/x"],
                   check=True, stdout=subprocess.DEVNULL)
    board = CSP + "; connect-src 'self' https://api.example.org:8443"
    assert policies(serve(site).url) == (board, board)
    with open(os.path.join(site, "leaderboard.json"), encoding="utf-8") as f:
        assert json.load(f) == {"server": "https://api.example.org:8443"}


def text_of(page, selector):
    return page.js("const e = document.querySelector(arguments[0]);"
                   "return e === null ? null : e.textContent", selector)


def start_daily(page, url, name):
    page.driver.get(url)
    page.wait("Play today's board", lambda: page.js(
        "const b = document.getElementById('start-daily'); return b !== null && !b.disabled"))
    page.js("document.getElementById('daily-name').value = arguments[0];"
            "document.getElementById('start-daily').click()", name)
    page.wait_for_play()


def verdict(page):
    """What the page says once the server has judged the record."""
    return page.wait("the board's verdict", lambda: re.search(
        r"Rank \d+|did not take", text_of(page, "#daily-result") or "") and
        text_of(page, "#daily-result"))


def play_to_the_end(page):
    """A few moves, then the rest of the game faster."""
    page.plays()
    for key in ("\ue014", "\ue015", "\ue012", "\ue013"):  # right, down, left, up
        page.tap(key, pause=0.05)
        page.wait_frames(2)
    page.set_speed(FINISH_SPEED, ((page.seconds_left() or 0) + 5) * 1000)
    page.wait("the game's end", lambda: page.js(
        "return !document.getElementById('over').hidden"))
    scores = [GAME_TITLE.match(c) for c in page.captions()]
    return [int(c.group(1)) for c in scores if c][-1]


def test_a_daily_game_is_ranked_once_the_server_has_replayed_it(chromium, leaderboard):
    url, api = leaderboard
    page = GamePage(chromium(), speed=PLAY_SPEED, scripts=[VIOLATIONS_JS])
    start_daily(page, url, "Ann")
    score = play_to_the_end(page)
    said = verdict(page)
    assert said.startswith("Rank 1 on today's board, with %d point" % score), said
    entries = page.wait("the day's top ten", lambda: page.js(
        "return Array.from(document.querySelectorAll('.top-ten li'), li => [li.textContent,"
        " li.querySelector('a')?.href ?? null])"))
    assert entries[0][0].startswith("1. Ann %d" % score), entries
    assert entries[0][1] and "#replay=" in entries[0][1], "no Watch for the player's game"
    # The server's own word: the attempt's record was re-run and ranked at the score shown.
    today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
    day = json.loads(urllib.request.urlopen(api + "/api/boards/daily/" + today).read())
    assert [(e["name"], e["score"]) for e in day["entries"]] == [("Ann", score)], day
    assert page.js("return localStorage.getItem('pipstorm-daily-v1')").find('"waiting":null') > 0
    assert page.js("return window.violations") == []
    # Share: the rank and the replay.
    page.js("Object.defineProperty(navigator, 'share', {value: undefined});"
            "window.copied = null;"
            "navigator.clipboard.writeText = text => { window.copied = text; return Promise.resolve(); };"
            "document.getElementById('share').click()")
    copied = page.wait("Share", lambda: page.js("return window.copied"))
    assert copied.startswith("Pipstorm, today's board: rank 1 with %d point" % score), copied
    assert "#replay=" in copied, copied
    # The page made to name the board is still one release, whole: its service worker installs.
    assert page.driver.execute_async_script(
        "navigator.serviceWorker.ready.then(r => arguments[0](r.active !== null))")


def test_a_record_the_network_drops_is_kept_and_sent_again(chromium, leaderboard):
    url, api = leaderboard
    page = GamePage(chromium(), speed=PLAY_SPEED)
    start_daily(page, url, "Bo")
    # From now on the server cannot be reached: the page's fetch goes through a stand-in that
    # fails for the server's address while told to.
    page.js("""
      const realFetch = window.fetch;
      window.offline = true;
      window.fetch = (input, init) => window.offline && String(input).startsWith(arguments[0])
        ? Promise.reject(new TypeError('Failed to fetch')) : realFetch(input, init);
    """, api)
    play_to_the_end(page)
    page.wait("the page to say the game is kept", lambda: "the game is kept" in
              (text_of(page, "#daily-result") or ""))
    kept = json.loads(page.js("return localStorage.getItem('pipstorm-daily-v1')"))
    assert kept["waiting"] and kept["waiting"]["name"] == "Bo", kept
    # Back online: the browser says so, and the page sends what it kept.
    page.js("window.offline = false; window.dispatchEvent(new Event('online'))")
    said = verdict(page)
    assert said.startswith("Rank 1 on today's board"), said
