# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The board's place while the game loads and when it cannot run, as a player
meets it in headless Chromium: the download's progress, then the game; and for
each way it can fail (no WebAssembly, a file missing, truncated or of the
wrong kind, the page's script or stylesheet missing, the page opened from
file://, the game stopping at run time) a plain message there within 10 s of
the page's time that names what did not come, never a bare "Aborted(...)",
and the file:// hint only for file://."""

import os

import pytest

from built_files import hashed_names
from game_page import (FAILURE_WATCH_JS, FAILURE_WITHIN_MS, GAME_TITLE, failure_shown, playing,
                       start_game, status_text, wait_until, watch_documents)

# Every value the progress bar takes, what the board's place says once the
# document is parsed, and the page time at which the markup's own message
# shows when no script of the page came; from the first script of the
# document on.
WATCH_JS = """
window.progressSeen = [];
window.lateShownAt = null;
new MutationObserver(records => {
  for (const r of records) {
    if (r.target.id === 'progress') window.progressSeen.push([r.target.value, r.target.max]);
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['value', 'max']});
document.addEventListener('animationend', e => {
  if (e.target.id === 'late') window.lateShownAt = performance.now();
});
document.addEventListener('DOMContentLoaded', () => {
  window.firstStatus = document.getElementById('status').innerText;
});
"""


@pytest.fixture
def browser(chromium):
    """A Chromium whose documents are watched from their start."""
    return watch_documents(chromium(), FAILURE_WATCH_JS, WATCH_JS)


def expect_failure(driver, *words, retry=True, since_ms=0):
    """The board's place says why, in all of `words`, within the time allowed
    of the page's clock from `since_ms`."""
    text = failure_shown(driver, since_ms)
    for word in words:
        assert word in text, "the message lacks %r: %r" % (word, text)
    assert not text.startswith("Aborted("), "a bare abort message: " + text
    assert "file://" not in text, "a served page blamed on file://: " + text
    has_button = driver.execute_script("return !!document.querySelector('#failure button')")
    assert has_button == retry, "Reload button %s: %r" % ("missing" if retry else "offered", text)
    assert not GAME_TITLE.match(driver.title) or "stopped" in text, \
        "the game runs beside a failure message"
    return text


def test_loading_shows_its_progress_then_the_game(browser, page_url, web_dir):
    size = os.path.getsize(os.path.join(web_dir, hashed_names(web_dir)["pipstorm.wasm"]))
    browser.execute_cdp_cmd("Network.enable", {})
    browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 20, "downloadThroughput": 60000,
        "uploadThroughput": 100000})
    browser.get(page_url)
    first = browser.execute_script("return window.firstStatus")
    assert "Loading the game" in first, "no loading message at first: %r" % first
    start_game(browser)
    wait_until(browser, "the game", lambda: playing(browser))
    seen = browser.execute_script("return window.progressSeen")
    assert [size, size] in [[v, m] for v, m in seen], \
        "the progress never reached the file's %d bytes: %s" % (size, seen[-3:])
    assert any(0 < v < size for v, m in seen), \
        "no progress between start and end was shown: %s" % seen
    assert browser.execute_script(
        "return performance.getEntriesByName('pipstorm-first-frame').length") == 1, \
        "no mark of the first frame"


# Where How to play's pictures below the board, and the heading after them, are laid out, in
# the document's CSS pixels; kept once at the game's first frame.
PICTURES_WATCH_JS = """
window.picturePlaces = () => [...document.querySelectorAll('#help-play img'),
  document.querySelector('#help-keys h2')].map(e => {
  const r = e.getBoundingClientRect();
  return [r.left + scrollX, r.top + scrollY, r.width, r.height];
});
new PerformanceObserver(list => {
  if (list.getEntriesByName('pipstorm-first-frame').length) {
    window.placesAtFirstFrame = window.picturePlaces();
  }
}).observe({type: 'mark'});
"""

# Each picture fetched, and when, in ms after the first frame.
PICTURES_ASKED_JS = """
const frame = performance.getEntriesByName('pipstorm-first-frame')[0].startTime;
return performance.getEntriesByType('resource').filter(e => /\\/how-[a-z]+\\.png$/.test(e.name))
  .map(e => [e.name.split('/').pop(), e.startTime - frame]);
"""


def test_a_game_that_plays_at_once_waits_for_no_picture(game, page_url):
    """With #play (as with a replay link) the start card is skipped: the
    first frame waits for none of How to play's pictures, which come after
    it, in the places they held."""
    page = game(url=page_url + "#play", scripts=[PICTURES_WATCH_JS])
    page.wait("the first frame", lambda: page.js("return window.placesAtFirstFrame"))
    page.js("document.getElementById('help-play').scrollIntoView()")
    page.wait("the pictures", lambda: page.js(
        "return [...document.querySelectorAll('#help-play img')]"
        ".every(image => image.complete && image.naturalWidth > 0)"))
    asked = page.js(PICTURES_ASKED_JS)
    assert {name for name, _ in asked} == {"how-roll.png", "how-push.png", "how-group.png",
                                           "how-ones.png"}, asked
    assert all(after_ms >= 0 for _, after_ms in asked), "asked before the first frame: %s" % asked
    before = page.js("return window.placesAtFirstFrame")
    after = page.js("return window.picturePlaces()")
    assert all(abs(a - b) < 0.01 for was, now in zip(before, after) for a, b in zip(was, now)), \
        "the help moved as its pictures came: %s, then %s" % (before, after)


def test_without_webassembly(chromium, page_url):
    driver = watch_documents(chromium(), FAILURE_WATCH_JS, WATCH_JS, "delete window.WebAssembly;")
    driver.get(page_url)
    expect_failure(driver, "no WebAssembly", "current browser", retry=False)
    # No card and no frame will come, but the help below still reads with its pictures.
    assert driver.execute_script(
        "return [...document.querySelectorAll('#help-play img')]"
        ".every(image => image.getAttribute('src'))"), "the help's pictures have no source"


def html_page(_):
    return b"<!doctype html><title>Not found</title><p>Nothing here.</p>\n"


def half(data):
    return data[:len(data) // 2]


# (file, before the build named it by its hash; change, or None to remove it;
# words of the message, {name} the file's name as built)
CHANGED_FILES = {
    "the game's program missing": ("pipstorm.wasm", None, ["404", "{name}"]),
    "the game's program truncated": ("pipstorm.wasm", half, ["{name} is damaged or incomplete"]),
    "the game's program a page of HTML": ("pipstorm.wasm", html_page,
                                          ["{name} is not the game's program"]),
    "the game's script missing": ("pipstorm.js", None, ["404", "{name}"]),
    "the game's script truncated": ("pipstorm.js", half, ["{name} is damaged or incomplete"]),
    "the stylesheet missing": ("style.css", None, ["could not be loaded", "404", "{name}"]),
}


@pytest.mark.parametrize("case", CHANGED_FILES)
def test_a_changed_file_is_named(browser, serve, changed_copy, case):
    source, change, words = CHANGED_FILES[case]
    name = hashed_names(changed_copy)[source]
    path = os.path.join(changed_copy, name)
    if change is None:
        os.remove(path)
    else:
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(change(data))
    browser.get(serve(changed_copy).url)
    expect_failure(browser, *(word.format(name=name) for word in words))


def test_without_the_pages_script_the_markup_names_it(browser, serve, changed_copy):
    """Without the page's script nothing of ours runs: the markup alone says so."""
    name = hashed_names(changed_copy)["page.js"]
    os.remove(os.path.join(changed_copy, name))
    browser.get(serve(changed_copy).url)
    text = wait_until(browser, "the message for a missing script",
                      lambda: name in status_text(browser) and status_text(browser))
    shown_at = browser.execute_script("return window.lateShownAt")
    assert shown_at is not None and shown_at <= FAILURE_WITHIN_MS, \
        "the message came at %s ms of the page's time: %r" % (shown_at, text)
    assert "reload the page" in text and "file://" not in text, "the message: %r" % text


def test_opened_from_a_file(browser, web_dir):
    browser.get("file://" + os.path.abspath(os.path.join(web_dir, "index.html")))
    text = wait_until(browser, "the file:// message",
                      lambda: "make play-web" in status_text(browser) and status_text(browser))
    assert "file://" in text and "web server" in text, "the file:// message: %r" % text


STOPS = {
    "an abort at run time": ("abort('a test of the abort')", ["Aborted(a test of the abort)"]),
    "an error in the game's loop": (
        "CanvasRenderingContext2D.prototype.putImageData = () => {"
        " throw new Error('the canvas is gone'); };", []),
}


@pytest.mark.parametrize("case", STOPS)
def test_a_game_stopped_at_run_time_says_so(browser, page_url, case):
    trigger, words = STOPS[case]
    browser.get(page_url)
    start_game(browser)
    wait_until(browser, "the game", lambda: playing(browser))
    since = browser.execute_script("setTimeout(() => { %s }); return performance.now();" % trigger)
    expect_failure(browser, "stopped because of an error", "Reload the page", *words,
                   since_ms=since)


# After an error, the page waits this long of its time for the game's loop
# before it says the game has stopped; and a little more.
STOPPED_MS = 1000 + 500


def test_an_error_outside_the_game_leaves_it_playing(game):
    page = game()
    page.wait("the game", lambda: playing(page.driver))
    before = page.seconds_left()
    page.js("setTimeout(() => { throw new Error('not the game'); });")
    # The game's frames go on past the moment the page would call it stopped.
    page.wait_frames(10, STOPPED_MS)
    assert page.seconds_left() < before, "the game's clock stopped at %s" % page.title()
    assert status_text(page.driver) == "", \
        "a message after an error outside the game: %r" % status_text(page.driver)
