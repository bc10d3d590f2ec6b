# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Share, in headless Chromium: a finished game's score and replay link to
the system's share sheet (navigator.share), cancelled there, and without
one to the clipboard."""

from selenium.webdriver.common.by import By

from score_page import finish_game, state

REAL = 1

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
    """The finished game's replay link, once the page offers it."""
    return page.wait("the replay link", lambda: page.js(
        "const a = document.getElementById('replay-link'); return a.hidden ? null : a.href"))


def share_and_wait(page):
    """Clicks Share and waits until the page is done with it: it then gives
    the board back the keys."""
    page.js("document.getElementById('share').focus()")
    page.driver.find_element(By.ID, "share").click()
    page.wait("the keys back with the game",
              lambda: page.js("return document.activeElement.id") == "screen")


def test_share_hands_the_score_and_link_over(game, page_url):
    page = game(speed=REAL, scripts=[SHARE_STUB])
    score, _ = finish_game(page)
    link = replay_link(page)
    assert link.startswith(page_url + "#replay="), "the replay link: " + link
    share_and_wait(page)
    shared = page.js("return window.shared")
    assert shared == [{"title": "Pipstorm", "text": "Pipstorm: I scored %d points." % score,
                       "url": link}], "shared: %s" % shared
    assert state(page)["shareNote"] == "", "a share also said " + state(page)["shareNote"]
    # The player closes the share sheet: no error, nothing copied or said.
    page.js("window.shareAnswer = 'cancel'")
    share_and_wait(page)
    assert len(page.js("return window.shared")) == 2, "the second share did not reach the sheet"
    assert state(page)["shareNote"] == "", "a cancelled share said " + state(page)["shareNote"]
    page.assert_console_clean()


def test_share_copies_without_a_share_sheet(game, page_url):
    page = game(speed=REAL)
    assert page.js("return typeof navigator.share") == "undefined", \
        "this Chromium has navigator.share: stub it away"
    page.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": page_url.rstrip("/"),
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    score, _ = finish_game(page)
    link = replay_link(page)
    page.driver.find_element(By.ID, "share").click()
    page.wait("Copied", lambda: state(page)["shareNote"] == "Copied")
    copied = page.driver.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0], e => arguments[0](String(e)))")
    assert copied == "Pipstorm: I scored %d points. %s" % (score, link), "copied: %r" % copied
    page.assert_console_clean()
