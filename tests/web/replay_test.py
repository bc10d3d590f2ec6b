#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Replay links in headless Chromium, as players meet them: games played with
real key events, their links opened in fresh browsers whose clocks run at
another pace, damaged links, and the replay's controls. Every clock is sped
up (scores_test.py's script), so that a three-minute game takes seconds.

Usage: replay_test.py WEB_DIR link|probe|damaged|controls
  link      two games, the second after N; the second's link replays it in
            another browser, frame for frame, and tools/replay-check agrees
  probe     a game started by N in the middle of another, with the F probe
            running across the two
  damaged   garbage, cut, garbled, checksum-failing, future-version and
            over-long links: the page says so and a normal game plays
  controls  keys that do not disturb a replay, pause and double speed, the
            link on the page, and N and the button that leave a replay
"""

import base64
import os
import random
import re
import subprocess
import sys
import time
import zlib

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from browser_test import PIXELS_JS, check, wait_for  # noqa: E402
from scores_test import run_group, scenario  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
CHECKER = os.path.join(ROOT, "tools", "replay-check")
GAME_OVER = "Game Over - N for New Game"
DAMAGED = "This replay link is damaged"
ARROWS = (Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_RIGHT)

PAGE_JS = """
const text = id => document.getElementById(id).textContent;
const shown = id => !document.getElementById(id).hidden;
const link = document.getElementById('replay-link');
return {link: link.hidden ? null : link.href, bar: shown('replay-bar'), note: text('replay-note'),
        damaged: shown('replay-damaged'), games: [...document.querySelectorAll(
          '#recent-games .points')].map(e => Number(e.textContent)),
        log: text('log'), address: location.href, fresh: window.stale !== true};
"""


def page_state(page):
    return page.js(PAGE_JS)


def state_after_load(page):
    """The page's state once a new document has replaced the one marked
    stale, or None while the old one is still there or is being unloaded."""
    try:
        state = page_state(page)
    except WebDriverException:
        return None
    return state if state["fresh"] else None


def own_game(page, url):
    """Whether the tab has left a replay for the page's own address, where a
    game began afresh (None while the replay is still there or is being
    unloaded)."""
    try:
        state = page_state(page)
        return state["address"] == url and not state["bar"] and page.began_afresh()
    except WebDriverException:
        return None


def tap(page, *keys):
    """Real key events on the focused board: each key pressed and let go."""
    chain = ActionChains(page.driver)
    for key in keys:
        chain.key_down(key).pause(0.02).key_up(key)
    chain.perform()


def play_until_over(page, pick, before=None):
    """Walks the board with the arrows until the game in play runs out, and
    returns its score (as the page kept it) and replay link."""
    deadline = time.monotonic() + 60
    while True:
        state = page_state(page)
        if state["link"] is not None and state["link"] != before:
            return state["games"][0], state["link"]
        check(time.monotonic() < deadline, "the game does not end")
        tap(page, pick.choice(ARROWS))
        time.sleep(pick.uniform(0.05, 0.3))


def picture(page):
    """The canvas's RGBA pixels, and the hash of its 16-bit frame as
    replay-check gives it: 64-bit FNV-1a over RGB565, low byte first."""
    raw = base64.b64decode(page.js(PIXELS_JS)[2])
    fnv = 0xCBF29CE484222325
    for i in range(0, len(raw), 4):
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        pixel = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
        for byte in (pixel & 0xFF, pixel >> 8):
            fnv = ((fnv ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return raw, "%016x" % fnv


def ended_replay(page):
    """Waits for the replay shown to end, and returns its page state."""
    return wait_for("the replay's end", lambda: "has ended" in page_state(page)["note"] and
                    page_state(page), timeout=90)


def check_replays(open_browser, link, score, original, speed, during=None):
    """Opens the link in a fresh browser whose clock runs `speed` times as fast
    and checks that it ends on the original's last frame and caption."""
    page = open_browser(address=link, speed=speed)
    state = page_state(page)
    check(state["bar"] and "Replay of a game that reaches %d point" % score in state["note"],
          "the replay is not said: %r" % state["note"])
    if during is not None:
        during(page)
    state = ended_replay(page)
    check("that game scored %d point" % score in state["note"], "at the end: " + state["note"])
    check(page.driver.title == GAME_OVER, "the replay's last caption: " + page.driver.title)
    pixels, _ = picture(page)
    check(pixels == original, "the replay's last frame is not the original's")
    check(state["games"] == [], "the replayed game was kept as this player's: %s" % state["games"])
    return page


def replay_check(link):
    run = subprocess.run([CHECKER, link], capture_output=True, text=True, timeout=60)
    return run.returncode, run.stdout


def check_verifier_agrees(link, score, frame_hash):
    status, out = replay_check(link)
    check(status == 0, "replay-check says %d: %s" % (status, out))
    check(out.startswith("score %d\nframe %s\nwhole" % (score, frame_hash)),
          "replay-check, for score %d and frame %s: %r" % (score, frame_hash, out))


@scenario
def second_game_replays_elsewhere(url, browser):
    pick = random.Random(23)
    page = browser(speed=20)
    _, first_link = play_until_over(page, pick)
    time.sleep(0.5)
    page.new_game()
    score, link = play_until_over(page, pick, before=first_link)
    check(link.startswith(url + "#replay="), "the link: " + link[:80])
    check(len(link) < 4096, "a three-minute game's link is %d characters" % len(link))
    time.sleep(0.3)  # a finished game's frames no longer change
    original, frame_hash = picture(page)
    check(page.driver.title == GAME_OVER, "the original's last caption: " + page.driver.title)
    check_replays(browser, link, score, original, speed=45)
    check_verifier_agrees(link, score, frame_hash)
    print("link of %d characters for a game of %d points" % (len(link), score))


@scenario
def new_game_in_mid_game_with_the_probe(url, browser):
    pick = random.Random(5)
    page = browser(speed=20)
    wait_for("half a minute of play", lambda: (page.seconds_left() or 180) < 150, timeout=30)
    # The probe starts in the first game and reports in the second, which
    # takes it over; N starts the second in mid game.
    ActionChains(page.driver).key_down("f").perform()
    time.sleep(0.5)
    mark = page.caption_mark()
    tap(page, "n", Keys.ARROW_LEFT)
    wait_for("the new game", lambda: page.began_afresh(mark), timeout=5)
    for _ in range(5):
        tap(page, pick.choice(ARROWS))
    ActionChains(page.driver).key_up("f").perform()
    line = wait_for("the probe's line", lambda: re.search(r"^FPS = .*$", page_state(page)["log"],
                                                          re.M))
    score, link = play_until_over(page, pick)
    time.sleep(0.3)
    original, frame_hash = picture(page)
    replay = check_replays(browser, link, score, original, speed=9)
    check(re.findall(r"^FPS = .*$", page_state(replay)["log"], re.M) == [line.group(0)],
          "the replay's probe line is not the original's %r" % line.group(0))
    check_verifier_agrees(link, score, frame_hash)


def deflated(record):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(record) + packer.flush()


def link_text(record):
    return base64.urlsafe_b64encode(deflated(record)).decode().rstrip("=")


def record_of(text):
    return zlib.decompress(base64.urlsafe_b64decode(text + "=" * (-len(text) % 4)), -15)


@scenario
def damaged_links_start_a_normal_game(url, browser):
    page = browser(speed=60)
    _, link = play_until_over(page, random.Random(1))
    text = link.split("#replay=")[1]
    record = record_of(text)
    flipped = bytearray(record)
    flipped[len(record) // 2] ^= 0x10  # the checksum fails
    future = bytearray(record)
    future[0] = 3  # a version after this build's
    garbled = text[:20] + ("A" if text[20] != "A" else "B") + text[21:]
    cases = [
        ("garbage", "hello, world!"),
        ("random base64url", base64.urlsafe_b64encode(os.urandom(300)).decode().rstrip("=")),
        ("cut short", text[:len(text) * 2 // 3]),
        ("a character changed", garbled),
        ("a byte of the record flipped", link_text(bytes(flipped))),
        ("a future version", link_text(bytes(future))),
        ("over 64 KiB", link_text(os.urandom(60000))),
        ("markup", "<img src=x onerror=alert(1)>"),
        ("empty", ""),
    ]
    check(len(cases[6][1]) > 65536, "the long link is only %d characters" % len(cases[6][1]))
    for name, bad in cases:
        page.js("window.stale = true")
        page.driver.get(url + "#replay=" + bad)
        state = wait_for("the message for " + name, lambda: (state_after_load(page) or {}).get(
            "damaged") and page_state(page), timeout=30)
        check(not state["bar"], name + ": shown as a replay")
        check(state["address"] == url, name + ": the address keeps the link: " + state["address"])
        # A normal game: it starts afresh, its clock runs, the keys move it.
        wait_for(name + ": a fresh game", page.began_afresh, timeout=10)
        wait_for(name + ": the game's clock", lambda: page.clock_ran(170), timeout=10)
        check(page.js("return document.activeElement.id") == "screen", name + ": no focus")
        check(not page.errors(), "%s: %s" % (name, page.errors()))
        status, out = replay_check("#replay=" + bad)
        check(status == 1 and out.startswith("damaged: "),
              "replay-check on %s: %d %r" % (name, status, out))


@scenario
def replay_controls(url, browser):
    page = browser(speed=60)
    score, link = play_until_over(page, random.Random(8))
    time.sleep(0.3)
    original, _ = picture(page)

    def disturb(replay):
        # The game's keys, and a pause, and double speed.
        tap(replay, *ARROWS, "f", Keys.ARROW_UP, "r")
        replay.driver.find_element(By.ID, "replay-pause").click()
        time.sleep(0.3)
        title = replay.driver.title
        time.sleep(1.0)
        check(replay.driver.title == title, "the caption moved while paused")
        replay.driver.find_element(By.ID, "replay-pause").click()
        wait_for("the replay going on", lambda: replay.driver.title != title)
        replay.driver.find_element(By.ID, "replay-speed").click()
        replay.js("document.getElementById('screen').focus()")
        tap(replay, *ARROWS)
    replay = check_replays(browser, link, score, original, speed=20, during=disturb)

    # N leaves the replay for a game of one's own.
    replay.js("document.getElementById('screen').focus()")
    tap(replay, "n")
    wait_for("a game of one's own", lambda: own_game(replay, url), timeout=20)
    wait_for("its clock", lambda: replay.clock_ran(170), timeout=10)

    # The link on the original's page replays the game there; the button leaves it mid-way.
    page.driver.find_element(By.ID, "replay-link").click()
    wait_for("the replay in the original's tab", lambda: page_state(page)["bar"], timeout=20)
    page.driver.find_element(By.ID, "replay-leave").click()
    wait_for("a game of one's own after the button", lambda: own_game(page, url), timeout=20)


GROUPS = {
    "link": [second_game_replays_elsewhere],
    "probe": [new_game_in_mid_game_with_the_probe],
    "damaged": [damaged_links_start_a_normal_game],
    "controls": [replay_controls],
}


if __name__ == "__main__":
    run_group(GROUPS)
