# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Pause, in headless Chromium, as a player uses it: the game's time waits
while paused exactly as while the page is hidden, measured against the page's
own time; the board is covered; keys pressed meanwhile do not reach the game,
and a key held as the pause begins is let go; hidden and shown again, the page
stays paused; and each way of going on goes on."""

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from game_page import PHONE
from headless_chromium import tap_element

# In page time, from one observer, in the order they happened: each frame
# (SDL sets the title every frame), each output line, and the paused card
# shown or hidden (the moments the page tells the game of a pause).
TIMELINE_JS = """
window.timeline = [];
new MutationObserver(records => {
  for (const r of records) {
    const node = r.target.nodeType === Node.TEXT_NODE ? r.target.parentNode : r.target;
    if (node.closest('title')) {
      timeline.push(['frame', performance.now()]);
    } else if (node.id === 'log') {
      for (const line of r.addedNodes) timeline.push(['line', performance.now(), line.textContent]);
    } else if (node.id === 'paused') {
      timeline.push([node.hidden ? 'resumed' : 'paused', performance.now()]);
    }
  }
}).observe(document, {childList: true, characterData: true, subtree: true, attributes: true,
                      attributeFilter: ['hidden']});
"""

PAUSED_MS = 10000


def paused(page):
    return page.js("return !document.getElementById('paused').hidden")


def board_covered(page):
    """Whether the paused card lies over the whole board, its corners too."""
    return page.js("""
        const card = document.getElementById('paused');
        const r = document.getElementById('screen').getBoundingClientRect();
        return [[r.left + 1, r.top + 1], [r.right - 1, r.top + 1], [r.left + 1, r.bottom - 1],
                [r.right - 1, r.bottom - 1], [r.x + r.width / 2, r.y + r.height / 2]]
          .every(([x, y]) => card.contains(document.elementFromPoint(x, y)));""")


def test_a_pause_costs_no_game_time_and_lets_go_of_a_held_key(game):
    page = game()
    page.played_until(178)
    page.js(TIMELINE_JS + "timeline.push(['F down', performance.now()]);")
    # F held: its probe measures the game's time from its press to its
    # release, which the pause makes when it begins (the game takes it on
    # the first frame after the pause) as a hidden page's would.
    ActionChains(page.driver).key_down("f").perform()
    page.wait_frames(30)
    page.driver.find_element(By.ID, "pause").click()
    page.wait("the paused card", lambda: paused(page) and board_covered(page))
    assert page.js("return document.activeElement.id") == "resume"
    # Hidden behind another tab and shown again, it stays paused.
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.driver.get("about:blank")
    page.driver.switch_to.window(first)
    page.wait("the page shown again", lambda: page.js("return document.visibilityState") ==
              "visible")
    assert paused(page), "showing the page again ended the pause"
    page.page_frames(10, PAUSED_MS)
    ActionChains(page.driver).key_up("f").perform()  # kept from the game: already let go
    page.tap("p")
    page.wait("the probe's line", lambda: "FPS = " in page.log())
    page.wait_frames(10)
    timeline = page.js("return timeline")
    start = next(i for i, e in enumerate(timeline) if e[0] == "F down")
    frames, line = [], None
    for event in timeline[start + 1:]:
        if event[0] == "frame" and line is None:
            frames.append(event[1])
        elif event[0] == "line" and event[2].startswith("FPS = ") and line is None:
            line = event
    pause_at = next(e[1] for e in timeline if e[0] == "paused")
    resume_at = next(e[1] for e in timeline if e[0] == "resumed")
    assert resume_at - pause_at >= PAUSED_MS
    # The probe's frames and its rate give the game's time from the frame
    # that took the press to the one that took the release.
    game_ms = len(frames) * 1000 / float(line[2].split("=")[1])
    page_ms = line[1] - frames[0]
    lost_ms = game_ms - (page_ms - (resume_at - pause_at))
    assert abs(lost_ms) < 100, "%.0f ms paused cost %.1f ms of the game's time" % (
        resume_at - pause_at, lost_ms)
    assert page.log().count("FPS = ") == 1, "the release of F reached the game twice"
    page.assert_console_clean()


def test_keys_while_paused_never_reach_the_game(game):
    page = game()
    page.played_until(178)
    page.tap("p")
    page.wait("the paused card", lambda: paused(page))
    mark = page.caption_mark()
    # Escape would end the game, N and R start a new one, F print a line.
    page.tap(Keys.ARROW_UP, "n", "r", "f", Keys.ESCAPE)
    page.driver.find_element(By.ID, "resume").click()
    page.wait("the game going on", lambda: not paused(page))
    page.wait_frames(30)
    assert "fps=" not in page.log() and "FPS = " not in page.log(), page.log()[-200:]
    assert not page.began_afresh(mark), "a key from the pause started a new game"
    assert page.js("return document.getElementById('ended').hidden")
    page.assert_console_clean()


def resume_with(key):
    return lambda page: page.tap(key)


# Each way of going on, from the focus the pause leaves (on Resume) or the
# board's.
GOING_ON = [
    ("Resume", lambda page: page.driver.find_element(By.ID, "resume").click()),
    ("P", resume_with("p")),
    ("Space on Resume", resume_with(Keys.SPACE)),
    ("Space", lambda page: (page.focus_board(), page.tap(Keys.SPACE))),
]


@pytest.mark.parametrize("how, go_on", GOING_ON, ids=[g[0] for g in GOING_ON])
def test_each_way_of_going_on_goes_on(game, how, go_on):
    page = game()
    page.focus_board()
    page.tap(Keys.SPACE)
    page.wait("the paused card", lambda: paused(page))
    go_on(page)
    page.wait("the game going on", lambda: not paused(page))
    page.wait_frames(2)
    assert page.js("return document.activeElement.id") == "screen"


def test_a_tap_on_the_card_goes_on(game):
    page = game(phone=PHONE)
    tap_element(page.driver, "#pause")
    page.wait("the paused card", lambda: paused(page) and board_covered(page))
    tap_element(page.driver, "#paused h2")
    page.wait("the game going on", lambda: not paused(page))
    page.wait_frames(2)
