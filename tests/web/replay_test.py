# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Replay links in headless Chromium, as players meet them: games played with
real key events at a sped-up pace, their links opened in fresh browsers
whose clocks run at other paces, damaged links, and the replay's controls.

A replay opens at the real pace, so that it cannot end before the test has
seen it start, and runs to its end sped up."""

import base64
import os
import random
import re
import subprocess
import zlib

import pytest
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from game_page import GAME_OVER, PIXELS_JS, GamePage, seconds_in

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                       "replay-check")
ARROWS = (Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_RIGHT)
REAL = 1
# Taps enough to outlast any game played at these paces.
MAX_TAPS = 5000

PAGE_JS = """
const text = id => document.getElementById(id).textContent;
const shown = id => !document.getElementById(id).hidden;
const link = document.getElementById('replay-link');
return {link: link.hidden ? null : link.href, bar: shown('replay-bar'), note: text('replay-note'),
        damaged: shown('replay-damaged'), games: [...document.querySelectorAll(
          '#recent-games .points')].map(e => Number(e.textContent)),
        log: text('log'), address: location.href};
"""


def page_state(page):
    return page.js(PAGE_JS)


def own_game(page, url):
    """Whether the tab has left a replay for the page's own address, where a
    game began afresh."""
    state = page_state(page)
    return state["address"] == url and not state["bar"] and page.began_afresh()


def wait_for_own_game(page, url, what):
    # The replay's document goes first: meanwhile the tab may answer nothing.
    page.wait(what, lambda: own_game(page, url), ignored=(WebDriverException,))


def play_until_over(page, pick, before=None):
    """Walks the board with the arrows, a player's taps apart, until the game
    in play runs out; returns its score (as the page kept it) and replay link."""
    for _ in range(MAX_TAPS):
        state = page_state(page)
        if state["link"] is not None and state["link"] != before:
            return state["games"][0], state["link"]
        key = pick.choice(ARROWS)
        ActionChains(page.driver).key_down(key).pause(0.02).key_up(key).pause(
            pick.uniform(0.05, 0.3)).perform()
    pytest.fail("the game did not end in %d taps" % MAX_TAPS)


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


def final_picture(page):
    """picture() of a finished game, once it has drawn a few frames more."""
    page.wait_frames(3)
    return picture(page)


def open_replay(game, link, score):
    """The link in a fresh browser at the real pace, once it says it replays."""
    page = game(url=link, speed=REAL)
    state = page_state(page)
    assert state["bar"] and "Replay of a game that reaches %d point" % score in state["note"], \
        "the replay is not said: %r" % state["note"]
    return page


def check_replay_ends_as_played(page, score, original, speed):
    """Runs the replay on at `speed` to its end, which must be the original's
    last frame and caption."""
    page.set_speed(speed)
    state = page.wait("the replay's end", lambda: "has ended" in page_state(page)["note"] and
                      page_state(page))
    assert "that game scored %d point" % score in state["note"], "at the end: " + state["note"]
    assert page.title() == GAME_OVER, "the replay's last caption: " + page.title()
    pixels, _ = picture(page)
    assert pixels == original, "the replay's last frame is not the original's"
    assert state["games"] == [], "the replayed game was kept as this player's: %s" % state["games"]


def replay_check(link):
    run = subprocess.run([CHECKER, link], capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout


def check_verifier_agrees(link, score, frame_hash):
    status, out = replay_check(link)
    assert status == 0, "replay-check says %d: %s" % (status, out)
    assert out.startswith("score %d\nframe %s\nwhole" % (score, frame_hash)), \
        "replay-check, for score %d and frame %s: %r" % (score, frame_hash, out)


def test_a_second_games_link_replays_it_elsewhere(game, page_url):
    pick = random.Random(23)
    page = game(speed=20)
    _, first_link = play_until_over(page, pick)
    page.wait_frames(3)  # the finished game on the board a while
    page.new_game()
    score, link = play_until_over(page, pick, before=first_link)
    assert link.startswith(page_url + "#replay="), "the link: " + link[:80]
    assert len(link) < 4096, "a three-minute game's link is %d characters" % len(link)
    original, frame_hash = final_picture(page)
    assert page.title() == GAME_OVER, "the original's last caption: " + page.title()
    replay = open_replay(game, link, score)
    check_replay_ends_as_played(replay, score, original, speed=45)
    check_verifier_agrees(link, score, frame_hash)
    page.assert_console_clean()
    replay.assert_console_clean()


def test_a_game_started_in_mid_game_with_the_probe_replays(game):
    pick = random.Random(5)
    page = game(speed=20)
    page.played_until(150)
    # The probe starts in the first game and reports in the second, which
    # takes it over; N starts the second in mid game. At the real pace, so
    # that the first game cannot run out meanwhile.
    page.set_speed(REAL)
    ActionChains(page.driver).key_down("f").perform()
    page.wait_frames(20)
    mark = page.caption_mark()
    page.tap("n", Keys.ARROW_LEFT)
    page.wait_for_new_game("the new game", mark)
    for _ in range(5):
        page.tap(pick.choice(ARROWS))
    ActionChains(page.driver).key_up("f").perform()
    line = page.wait("the probe's line", lambda: re.search(r"^FPS = .*$", page_state(page)["log"],
                                                           re.M))
    page.set_speed(20)
    score, link = play_until_over(page, pick)
    original, frame_hash = final_picture(page)
    replay = open_replay(game, link, score)
    check_replay_ends_as_played(replay, score, original, speed=9)
    assert re.findall(r"^FPS = .*$", page_state(replay)["log"], re.M) == [line.group(0)], \
        "the replay's probe line is not the original's %r" % line.group(0)
    check_verifier_agrees(link, score, frame_hash)
    page.assert_console_clean()
    replay.assert_console_clean()


def deflated(record):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(record) + packer.flush()


def link_text(record):
    return base64.urlsafe_b64encode(deflated(record)).decode().rstrip("=")


def record_of(text):
    return zlib.decompress(base64.urlsafe_b64decode(text + "=" * (-len(text) % 4)), -15)


@pytest.fixture(scope="module")
def played_link(module_chromium, module_page_url):
    """A page for the damaged links, and the text of a real game's link
    played on it first."""
    page = GamePage(module_chromium(), speed=60)
    page.open(module_page_url)
    _, link = play_until_over(page, random.Random(1))
    page.next_loads_at(10)
    return page, link.split("#replay=")[1]


def with_byte(text, at, change):
    """The link text of the record with its byte `at` (from the middle, when None) changed."""
    record = bytearray(record_of(text))
    at = len(record) // 2 if at is None else at
    record[at] = change(record[at])
    return link_text(bytes(record))


# Each damage, made from a real link's text.
DAMAGED = {
    "garbage": lambda _: "hello, world!",
    "random base64url": lambda _: base64.urlsafe_b64encode(os.urandom(300)).decode().rstrip("="),
    "cut short": lambda text: text[:len(text) * 2 // 3],
    "a character changed": lambda text: text[:20] + ("A" if text[20] != "A" else "B") + text[21:],
    "a byte of the record flipped": lambda text: with_byte(text, None, lambda b: b ^ 0x10),
    "a future version": lambda text: with_byte(text, 0, lambda _: 3),  # after this build's
    "over 64 KiB": lambda _: link_text(os.urandom(60000)),
    "markup": lambda _: "<img src=x onerror=alert(1)>",
    "empty": lambda _: "",
}


@pytest.mark.parametrize("name", DAMAGED)
def test_a_damaged_link_starts_a_normal_game(played_link, module_page_url, name):
    page, text = played_link
    bad = DAMAGED[name](text)
    if name == "over 64 KiB":
        assert len(bad) > 65536, "the long link is only %d characters" % len(bad)
    page.driver.get("about:blank")  # then the link's page, a document of its own
    page.forget_console()
    page.open(module_page_url + "#replay=" + bad)
    state = page.wait("the damaged link's message", lambda: page_state(page)["damaged"] and
                      page_state(page))
    assert not state["bar"], "shown as a replay"
    assert state["address"] == module_page_url, \
        "the address keeps the link: " + state["address"]
    # A normal game: it starts afresh, its clock runs, the keys move it.
    page.wait("a fresh game", page.began_afresh)
    page.wait("the game's clock", lambda: page.clock_ran(170))
    assert page.js("return document.activeElement.id") == "screen", "no focus on the board"
    page.assert_console_clean()
    status, out = replay_check("#replay=" + bad)
    assert status == 1 and out.startswith("damaged: "), "replay-check: %d %r" % (status, out)


# Page time over which the replay is watched paused, and at double speed.
PAUSED_MS = 2000
DOUBLE_MS = 12000


def test_keys_pause_and_double_speed_leave_the_replay_whole(game, page_url):
    page = game(speed=60)
    score, link = play_until_over(page, random.Random(8))
    original, _ = final_picture(page)
    replay = open_replay(game, link, score)
    # The game's keys do not reach a replay.
    replay.tap(*ARROWS, "f", Keys.ARROW_UP, "r")

    # Paused, the replay's clock stands while the page's runs on.
    replay.driver.find_element(By.ID, "replay-pause").click()
    mark, title = replay.caption_mark(), replay.title()
    replay.page_frames(20, PAUSED_MS)
    assert replay.title() == title and replay.caption_mark() == mark, \
        "the replay went on while paused: %s" % replay.captions()[mark:]
    replay.driver.find_element(By.ID, "replay-pause").click()
    replay.wait("the replay going on", lambda: replay.title() != title)

    # At double speed, two seconds of the game a second of the page's time.
    replay.driver.find_element(By.ID, "replay-speed").click()
    replay.set_speed(5, DOUBLE_MS + 3000)
    since, before = replay.last_frame()
    replay.wait("the replay at double speed", lambda: replay.frames()[1] >= since + DOUBLE_MS)
    at, after = replay.last_frame()
    pace = (seconds_in(before) - seconds_in(after)) / ((at - since) / 1000)
    assert 1.5 <= pace <= 2.5, "at double speed the replay ran %.2f times the page's clock" % pace
    replay.focus_board()
    replay.tap(*ARROWS)

    check_replay_ends_as_played(replay, score, original, speed=60)
    # N leaves the replay for a game of one's own.
    replay.next_loads_at(10)
    replay.focus_board()
    replay.tap("n")
    wait_for_own_game(replay, page_url, "a game of one's own")
    replay.wait("its clock", lambda: replay.clock_ran(170))
    page.assert_console_clean()
    replay.assert_console_clean()


def test_the_link_on_the_page_replays_there_and_the_button_leaves(game, page_url):
    page = game(speed=60)
    play_until_over(page, random.Random(8))
    # The replay in this tab at the real pace: it is left mid-way.
    page.next_loads_at(REAL)
    page.driver.find_element(By.ID, "replay-link").click()
    state = page.wait("the replay in the original's tab", lambda: page_state(page)["bar"] and
                      page_state(page), ignored=(WebDriverException,))
    assert "has ended" not in state["note"], "the replay ended before it was left"
    page.driver.find_element(By.ID, "replay-leave").click()
    wait_for_own_game(page, page_url, "a game of one's own after the button")
    page.assert_console_clean()
