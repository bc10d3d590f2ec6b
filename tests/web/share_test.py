# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Share, in headless Chromium: a finished game's score and replay link to
the system's share sheet (navigator.share), cancelled there, and without
one to the clipboard."""

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from game_page import NOTHING_TAKES_A_LINK_JS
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


DIALOG_JS = """
const dialog = document.getElementById('share-dialog');
const field = document.getElementById('share-text');
const r = dialog.getBoundingClientRect();
return {open: dialog.open, value: field.value, readOnly: field.readOnly,
        selected: [field.selectionStart, field.selectionEnd], focus: document.activeElement.id,
        inside: r.left >= 0 && r.right <= innerWidth, width: innerWidth,
        scrollWidth: document.documentElement.scrollWidth,
        bar: document.getElementById('score-bar').textContent.trim(),
        note: document.getElementById('share-note').textContent};
"""


@pytest.mark.parametrize("phone", [(320, 568, 2.0), (390, 844, 3.0)], ids=["320", "390"])
def test_share_shows_the_link_to_copy_where_nothing_takes_it(game, phone):
    page = game(speed=REAL, phone=phone, scripts=[NOTHING_TAKES_A_LINK_JS])
    finish_game(page)
    link = replay_link(page)
    page.driver.find_element(By.ID, "share").click()
    page.wait("the share dialog", lambda: page.js(DIALOG_JS)["open"])
    shown = page.js(DIALOG_JS)
    assert shown["value"] == link and shown["readOnly"]
    assert shown["selected"] == [0, len(link)] and shown["focus"] == "share-text", shown
    assert shown["inside"] and shown["scrollWidth"] <= shown["width"], \
        "the page scrolls sideways: %s" % {k: shown[k] for k in ("width", "scrollWidth")}
    assert len(shown["bar"]) < 20 and shown["note"] == "", "long text on the page: %s" % shown
    # Escape closes it, and only it: the game goes on.
    page.tap(Keys.ESCAPE)
    page.wait("the dialog closed", lambda: not page.js(DIALOG_JS)["open"])
    page.wait_frames(10)
    assert "fps=" not in page.log(), "Escape in the dialog ended the game"
    page.driver.find_element(By.ID, "share").click()
    page.wait("the share dialog again", lambda: page.js(DIALOG_JS)["open"])
    page.driver.find_element(By.ID, "share-close").click()
    page.wait("the dialog closed", lambda: not page.js(DIALOG_JS)["open"])
    assert page.js("return document.activeElement.id") == "share"
    # Copy this link, from the selected field: the page's last try.
    page.driver.find_element(By.ID, "share").click()
    page.wait("the share dialog a third time", lambda: page.js(DIALOG_JS)["open"])
    page.driver.find_element(By.ID, "share-copy").click()
    page.wait("the copy", lambda: not page.js(DIALOG_JS)["open"] or
              page.js(DIALOG_JS)["focus"] == "share-text")
    after = page.js(DIALOG_JS)
    assert after["note"] == ("" if after["open"] else "Copied"), after
    assert page.js("return document.documentElement.scrollWidth") <= after["width"]
    page.assert_console_clean()
