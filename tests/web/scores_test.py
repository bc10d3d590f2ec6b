#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""What the web page keeps of finished games, and its clock, in headless
Chromium as a player meets them. The page's clocks (performance.now() and
Date.now()) can be sped up by a script that runs before the page's own, so
that a three-minute game ends in seconds.

Usage: scores_test.py WEB_DIR record|faults|share|clock
  record  the best and the recent games across reloads, and from another tab
  faults  garbage under the key, storage that throws, a full quota, storage
          that fails as the page loads
  share   Share with navigator.share, cancelled, and without it (clipboard),
          handing over the game's replay link
  clock   a page hidden behind another tab, and the wall clock set back
"""

import json
import os
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_test import FRESH_GAME, GAME_TITLE, Failure, check, wait_for  # noqa: E402
from headless_chromium import serve, start_chromium, stop  # noqa: E402

KEY = "pipstorm-scores-v1"
FAST = 60  # a game of 180 s lasts 3 s

# Both clocks from one source, advancing alike, `speed` times as fast; the
# wall clock can be stepped by setting window.wallStepMs.
CLOCK_JS = """
(() => {
  const speed = %d;
  const realNow = performance.now.bind(performance);
  const p0 = realNow();
  const d0 = Date.now();
  window.wallStepMs = 0;
  performance.now = () => p0 + (realNow() - p0) * speed;
  Date.now = () => Math.floor(d0 + (realNow() - p0) * speed) + window.wallStepMs;
})();
"""

# Every caption the game shows, in order, from the document's start: a
# sped-up clock passes a caption in milliseconds, too fast to be caught by
# polling the title.
CAPTIONS_JS = """
window.captionsSeen = [];
new MutationObserver(() => {
  const seen = window.captionsSeen;
  if (seen[seen.length - 1] !== document.title) {
    seen.push(document.title);
  }
}).observe(document, {childList: true, characterData: true, subtree: true});
"""

STATE_JS = """
const shown = id => !document.getElementById(id).hidden;
let stored = null;
try { stored = localStorage.getItem(arguments[0]); } catch (e) { stored = 'threw'; }
return {bar: shown('score-bar'), best: document.getElementById('best').textContent,
        newBest: shown('new-best'), share: shown('share'), notKept: shown('scores-not-kept'),
        shareNote: document.getElementById('share-note').textContent,
        games: [...document.querySelectorAll('#recent-games .points')].map(e => Number(e.textContent)),
        dates: [...document.querySelectorAll('#recent-games time')].map(e => e.dateTime),
        recent: shown('recent'), stored: stored, text: document.body.innerText};
"""

# What the stored value looks like once a few games were kept.
SEEDED = {"best": 50, "games": [{"score": 50, "date": 1700000000000},
                                {"score": 7, "date": 1690000000000}]}


def seconds_in(caption):
    """The seconds left that a game's caption shows, or None."""
    match = GAME_TITLE.match(caption)
    return int(match.group(2)) * 60 + int(match.group(3)) if match else None


class Browser:
    """A fresh profile and one tab on the page, its clock sped up `speed` times."""

    def __init__(self, url, speed=FAST, scripts=()):
        self.url = url
        self.profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
        self.driver = start_chromium(self.profile, "--window-size=900,700")
        self.scripts = [CLOCK_JS % speed, CAPTIONS_JS] + list(scripts)
        self.console = []
        self.open_here()

    def open_here(self):
        """Loads the page in the current tab, with the scripts run before its own."""
        for script in self.scripts:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.driver.get(self.url)
        self.wait_for_play()

    def wait_for_play(self):
        wait_for("the game's caption", lambda: GAME_TITLE.match(self.driver.title), timeout=30)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js(STATE_JS, KEY)

    def stored(self):
        text = self.state()["stored"]
        return json.loads(text) if text is not None else None

    def seconds_left(self):
        return seconds_in(self.driver.title)

    def captions(self):
        """The captions the page has shown, from its start or a mark on."""
        return self.js("return window.captionsSeen")

    def caption_mark(self):
        """A mark for began_afresh(): where the captions shown from now on begin."""
        return len(self.captions())

    def began_afresh(self, mark=0):
        """Whether a game began afresh since the mark: a fresh game's caption
        after one that was not of a game (the page's own, Game Over) or that
        had less time left. A game a few seconds old, with no score yet,
        reads like a fresh one: its clock going back up tells them apart."""
        captions = self.captions()[max(0, mark - 1):]
        return any(FRESH_GAME.match(now) and (seconds_in(before) or 0) < seconds_in(now)
                   for before, now in zip(captions, captions[1:]))

    def clock_ran(self, below):
        """Whether the game of this page has shown fewer seconds left than `below`."""
        return any((seconds_in(caption) or 180) < below for caption in self.captions())

    def new_game(self):
        self.driver.find_element(By.ID, "screen").send_keys("n")

    def reload(self):
        self.driver.refresh()
        self.wait_for_play()

    def finish_game(self):
        """Waits for the game in play to run out, and returns the page's state
        then; the score is the last one the caption showed."""
        before = self.state()["dates"][:1]
        score = [0]

        def finished():
            match = GAME_TITLE.match(self.driver.title)
            if match:
                score[0] = int(match.group(1))
            state = self.state()
            return state["bar"] and state["share"] and state["dates"][:1] != before and state
        state = wait_for("the game's end", finished, timeout=30)
        return score[0], state

    def errors(self):
        self.console += self.driver.get_log("browser")
        return [e for e in self.console if e["level"] == "SEVERE"]

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def scenario(run):
    """One scenario, in browsers of its own with fresh profiles: run(url,
    open_browser) opens them with Browser's options, on the page or on
    another address of it. No error may reach any browser's console."""
    def wrapped(url):
        browsers = []

        def open_browser(address=None, **options):
            browsers.append(Browser(address or url, **options))
            return browsers[-1]
        try:
            run(url, open_browser)
            errors = [error for browser in browsers for error in browser.errors()]
            check(not errors, "errors in the console: %s" % errors)
        finally:
            for browser in browsers:
                browser.quit()
        print("passed:", run.__name__)
    return wrapped


@scenario
def best_survives_a_reload(url, browser):
    page = browser()
    state = page.state()
    check(not state["bar"] and not state["recent"], "scores shown before any game finished")
    # A game left for a new one is not finished.
    wait_for("a minute of play", lambda: (page.seconds_left() or 180) < 120)
    mark = page.caption_mark()
    page.new_game()
    wait_for("a new game", lambda: page.began_afresh(mark))
    score, state = page.finish_game()
    check(state["best"] == "Best: %d" % score, "after the game: " + state["best"])
    check(state["games"] == [score], "recent games after one finished: %s" % state["games"])
    check(state["newBest"], "the first best is not marked")
    check(page.stored()["best"] == score and len(page.stored()["games"]) == 1,
          "stored: %s" % state["stored"])
    # Once only: the frames after the end tell the page nothing more.
    time.sleep(1.5)
    check(page.state()["games"] == [score], "the end was told again")

    page.reload()
    state = page.state()
    check(state["bar"] and state["best"] == "Best: %d" % score,
          "after a reload: %s" % state["best"])
    check(state["games"] == [score] and not state["newBest"] and not state["share"],
          "after a reload: %s" % state)
    second, state = page.finish_game()
    check(state["games"] == [second, score], "two games: %s" % state["games"])
    check(state["newBest"] == (second > score), "new best marked %s" % state["newBest"])


@scenario
def lower_game_keeps_the_best(url, browser):
    page = browser()
    # 20 games, as many as are kept, a minute apart.
    seeded = {"best": 50, "games": [{"score": (50, 7)[i % 2], "date": 1700000000000 - i * 60000}
                                    for i in range(20)]}
    page.js("localStorage.setItem(arguments[0], arguments[1])", KEY, json.dumps(seeded))
    page.reload()
    check(page.state()["best"] == "Best: 50", "seeded best not shown: " + page.state()["best"])
    score, state = page.finish_game()
    check(score < 50, "the game scored %d" % score)
    check(state["best"] == "Best: 50" and not state["newBest"], "after a lower game: %s" % state)
    stored = page.stored()
    check(stored["best"] == 50, "stored best %s" % stored["best"])
    check([g["score"] for g in stored["games"][:3]] == [score, 50, 7] and len(stored["games"]) == 20,
          "stored games: %s" % stored["games"])
    check(stored["games"][1:] == seeded["games"][:19], "the oldest game is not the one dropped")


@scenario
def another_tab_updates_the_best(url, browser):
    page = browser()
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.open_here()
    score, _ = page.finish_game()
    page.driver.switch_to.window(first)
    state = wait_for("the other tab's game", lambda: page.state()["bar"] and page.state())
    check(state["best"] == "Best: %d" % score and state["games"] == [score],
          "the first tab shows %s %s" % (state["best"], state["games"]))
    check(not state["newBest"] and not state["share"], "another tab's game marked here")


GARBAGE = [
    "{not json", "", "null", "42", '"text"', "[]", "[1, 2]",
    '{"best": "many", "games": []}', '{"best": 3, "games": {}}', '{"best": -1, "games": []}',
    '{"best": 1.5, "games": []}', '{"best": 3}',
    '{"version": 0, "scores": [5, 3]}',  # another layout
]


@scenario
def garbage_under_the_key(url, browser):
    page = browser()
    for text in GARBAGE:
        page.js("localStorage.setItem(arguments[0], arguments[1])", KEY, text)
        page.reload()
        state = page.state()
        check(not state["bar"] and not state["recent"] and not state["notKept"],
              "with %r stored: %s" % (text, state))
        check(not page.errors(), "with %r stored: %s" % (text, page.errors()))
    # Entries of another shape are dropped alone.
    page.js("localStorage.setItem(arguments[0], arguments[1])", KEY, json.dumps(
        {"best": 9, "games": [{"score": 9, "date": 1}, {"score": "x", "date": 2}, None,
                              {"score": 4, "date": 1e300}, {"score": -2, "date": 3}]}))
    page.reload()
    state = page.state()
    check(state["best"] == "Best: 9" and state["games"] == [9], "partly readable: %s" % state)
    # What was unreadable is replaced by the next finished game.
    page.js("localStorage.setItem(arguments[0], arguments[1])", KEY, GARBAGE[0])
    page.reload()
    score, state = page.finish_game()
    check(page.stored() == {"best": score, "games": [{"score": score,
                                                       "date": page.stored()["games"][0]["date"]}]},
          "stored after the garbage: %s" % state["stored"])


THROWING = [
    # Site data disabled: even reading window.localStorage throws.
    """Object.defineProperty(window, 'localStorage', {configurable: true, get() {
         throw new DOMException('The operation is insecure.', 'SecurityError'); }});""",
    # Every call on it throws.
    """for (const name of ['getItem', 'setItem', 'removeItem', 'key', 'clear']) {
         Storage.prototype[name] = () => { throw new DOMException('denied', 'SecurityError'); };
       }""",
]

NOT_KEPT = "This browser does not let the page keep scores"


@scenario
def storage_that_throws(url, browser):
    for script in THROWING:
        page = browser(scripts=[script])
        state = page.state()
        check(state["notKept"] and not state["bar"], "at the start: %s" % state)
        score, state = page.finish_game()
        check(state["best"] == "Best: %d" % score and state["games"] == [score],
              "without storage: %s" % state)
        check(state["text"].count(NOT_KEPT) == 1, "the note is not said once: %r" % state["text"])


@scenario
def full_quota(url, browser):
    seed = json.dumps(SEEDED)
    page = browser(scripts=["""
        if (localStorage.getItem(%s) === null) localStorage.setItem(%s, %s);
        Storage.prototype.setItem = () => {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    """ % (json.dumps(KEY), json.dumps(KEY), json.dumps(seed))])
    state = page.state()
    check(state["best"] == "Best: 50" and not state["notKept"], "at the start: %s" % state)
    score, state = page.finish_game()
    check(state["notKept"], "a refused write is not said")
    check(state["best"] == "Best: 50" and state["games"] == [score, 50, 7],
          "after a refused write: %s" % state)
    check(state["stored"] == seed, "the stored scores changed: %s" % state["stored"])
    page.new_game()
    score2, state = page.finish_game()
    check(state["games"] == [score2, score, 50, 7], "this visit's games: %s" % state["games"])
    check(state["text"].count(NOT_KEPT) == 1, "the note is not said once")


@scenario
def storage_unreadable_at_first(url, browser):
    # Storage that failed as the page loaded but works by the game's end: what
    # it held stays, and is not replaced by this visit's game alone.
    seed = json.dumps(SEEDED)
    page = browser(scripts=["""
        if (localStorage.getItem(%s) === null) localStorage.setItem(%s, %s);
        const getItem = Storage.prototype.getItem;
        let failed = false;
        Storage.prototype.getItem = function (key) {
          if (!failed) { failed = true; throw new DOMException('busy', 'UnknownError'); }
          return getItem.call(this, key);
        };
    """ % (json.dumps(KEY), json.dumps(KEY), json.dumps(seed))])
    check(page.state()["notKept"] and not page.state()["bar"], "at the start: %s" % page.state())
    score, state = page.finish_game()
    stored = page.stored()
    check(stored["best"] == 50 and [g["score"] for g in stored["games"]] == [score, 50, 7],
          "stored after a failed first read: %s" % stored)
    check(state["best"] == "Best: 50", "shown: %s" % state["best"])


SHARE_STUB = """
window.shared = [];
window.shareAnswer = 'done';
Object.defineProperty(navigator, 'share', {configurable: true, value: data => {
  window.shared.push(data);
  return window.shareAnswer === 'done' ? Promise.resolve()
    : Promise.reject(new DOMException('Share canceled', 'AbortError'));
}});
"""


def replay_link(page):
    """What tells the finished game's replay link, once the page offers it."""
    return lambda: page.js("const a = document.getElementById('replay-link');"
                           "return a.hidden ? null : a.href")


@scenario
def share_hands_the_score_over(url, browser):
    page = browser(scripts=[SHARE_STUB])
    score, _ = page.finish_game()
    link = wait_for("the replay link", replay_link(page))
    check(link.startswith(url + "#replay="), "the replay link: " + link)
    page.driver.find_element(By.ID, "share").click()
    shared = wait_for("the share", lambda: page.js("return window.shared"))
    check(shared == [{"title": "Pipstorm", "text": "Pipstorm: I scored %d points." % score,
                      "url": link}], "shared: %s" % shared)
    check(page.state()["shareNote"] == "", "a share also said " + page.state()["shareNote"])
    wait_for("the keys back with the game",
             lambda: page.js("return document.activeElement.id") == "screen")
    # The player closes the share sheet: no error, nothing copied or said.
    page.js("window.shareAnswer = 'cancel'")
    page.driver.find_element(By.ID, "share").click()
    wait_for("the second share", lambda: len(page.js("return window.shared")) == 2)
    time.sleep(0.3)
    check(page.state()["shareNote"] == "", "a cancelled share said " + page.state()["shareNote"])


@scenario
def share_copies_without_a_share_sheet(url, browser):
    page = browser()
    check(page.js("return typeof navigator.share") == "undefined",
          "this Chromium has navigator.share: stub it away")
    page.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    score, _ = page.finish_game()
    link = wait_for("the replay link", replay_link(page))
    page.driver.find_element(By.ID, "share").click()
    wait_for("Copied", lambda: page.state()["shareNote"] == "Copied")
    copied = page.driver.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0], e => arguments[0](String(e)))")
    check(copied == "Pipstorm: I scored %d points. %s" % (score, link), "copied: %r" % copied)


@scenario
def hidden_page_costs_no_time(url, browser):
    page = browser(speed=1)
    first = page.driver.current_window_handle
    wait_for("two seconds of play", lambda: (page.seconds_left() or 180) <= 178)
    before = page.seconds_left()
    page.driver.switch_to.new_window("tab")
    page.driver.get("about:blank")
    time.sleep(12)
    page.driver.switch_to.window(first)
    check(page.js("return document.visibilityState") == "visible", "the page is not shown again")
    after = wait_for("the caption", page.seconds_left)
    check(0 <= before - after <= 1, "12 s hidden took %d s of the game" % (before - after))
    wait_for("the game to go on", lambda: (page.seconds_left() or 180) < after, timeout=3)


@scenario
def wall_clock_steps_move_nothing(url, browser):
    page = browser(speed=1)
    wait_for("a second of play", lambda: (page.seconds_left() or 180) <= 179)
    for step_ms in (-3600000, 3600000 * 5):
        before = page.seconds_left()
        page.js("window.wallStepMs = arguments[0]", step_ms)
        seen = set()
        deadline = time.monotonic() + 2.2
        while time.monotonic() < deadline:
            seen.add(page.driver.title)
            time.sleep(0.05)
        check(all(GAME_TITLE.match(t) for t in seen), "captions after a %d ms step: %s" % (step_ms, seen))
        after = page.seconds_left()
        check(1 <= before - after <= 3, "a %d ms step: %d s left, then %d" % (step_ms, before, after))


GROUPS = {
    "record": [best_survives_a_reload, lower_game_keeps_the_best, another_tab_updates_the_best],
    "faults": [garbage_under_the_key, storage_that_throws, full_quota, storage_unreadable_at_first],
    "share": [share_hands_the_score_over, share_copies_without_a_share_sheet],
    "clock": [hidden_page_costs_no_time, wall_clock_steps_move_nothing],
}


def run_group(groups):
    """The scenarios of the group named on the command line, on the page of
    the folder named before it, served for them; a failure exits 1."""
    folder, group = sys.argv[1], sys.argv[2]
    try:
        check(os.path.isfile(os.path.join(folder, "sw.js")), "no sw.js in %s: run make web" % folder)
        server, port = serve(folder)
        try:
            for run in groups[group]:
                run("http://127.0.0.1:%d/" % port)
        finally:
            stop(server)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)


if __name__ == "__main__":
    run_group(GROUPS)
