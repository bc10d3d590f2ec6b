#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The board's place while the game loads and when it cannot run, as a player
meets it in headless Chromium: the download's progress, then the game; and for
each way it can fail (no WebAssembly, a file missing, truncated or of the
wrong kind, the page's script or stylesheet missing, the page opened from
file://, the game stopping at run time) a plain message there within 10 s
that names what did not come, never a bare "Aborted(...)", and the file://
hint only for file://.

Usage: loading_test.py WEB_DIR
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from built_files import hashed_names  # noqa: E402
from page_session import (browser, check, copy_of, run_cases, served,  # noqa: E402
                          status_text, wait_for)

GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: \d+:\d+$")
FAILURE_WITHIN_S = 10

# Every value the progress bar takes, from the first script of the document on.
PROGRESS_JS = """
window.progressSeen = [];
new MutationObserver(records => {
    for (const r of records) {
        if (r.target.id === 'progress') window.progressSeen.push([r.target.value, r.target.max]);
    }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['value', 'max']});
document.addEventListener('DOMContentLoaded', () => {
    window.firstStatus = document.getElementById('status').innerText;
});
"""

FOLDER = None
NAMES = None  # the built files' names, which carry their hashes


def playing(driver):
    return GAME_TITLE.match(driver.title) and status_text(driver) == ""


def expect_failure(driver, *words, retry=True):
    """The board's place says why, in all of `words`, within the time allowed."""
    text = wait_for("a failure message", lambda: driver.execute_script(
        "return !document.getElementById('failure').hidden") and status_text(driver),
        timeout=FAILURE_WITHIN_S)
    for word in words:
        check(word in text, "the message lacks %r: %r" % (word, text))
    check(not text.startswith("Aborted("), "a bare abort message: " + text)
    check("file://" not in text, "a served page blamed on file://: " + text)
    has_button = driver.execute_script("return !!document.querySelector('#failure button')")
    check(has_button == retry, "Reload button %s: %r" % ("missing" if retry else "offered", text))
    check(not GAME_TITLE.match(driver.title) or "stopped" in text,
          "the game runs beside a failure message")
    return text


def loading_shows_progress_then_the_game():
    size = os.path.getsize(os.path.join(FOLDER, NAMES["pipstorm.wasm"]))
    with served(FOLDER) as (url, _), browser() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROGRESS_JS})
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 60000,
            "uploadThroughput": 100000})
        driver.get(url)
        first = driver.execute_script("return window.firstStatus")
        check("Loading the game" in first, "no loading message at first: %r" % first)
        wait_for("the game", lambda: playing(driver), timeout=60)
        seen = driver.execute_script("return window.progressSeen")
        check([size, size] in [[v, m] for v, m in seen],
              "the progress never reached the file's %d bytes: %s" % (size, seen[-3:]))
        check(any(0 < v < size for v, m in seen),
              "no progress between start and end was shown: %s" % seen)
        check(driver.execute_script(
            "return performance.getEntriesByName('pipstorm-first-frame').length") == 1,
            "no mark of the first frame")


def without_webassembly():
    with served(FOLDER) as (url, _), browser() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": "delete window.WebAssembly;"})
        driver.get(url)
        expect_failure(driver, "no WebAssembly", "current browser", retry=False)


def with_a_changed_file(name, change, *words):
    """The page served with one of its files changed (or removed, change=None)."""
    def case():
        work, folder = copy_of(FOLDER)
        try:
            path = os.path.join(folder, name)
            if change is None:
                os.remove(path)
            else:
                with open(path, "rb") as f:
                    data = f.read()
                with open(path, "wb") as f:
                    f.write(change(data))
            with served(folder) as (url, _), browser() as driver:
                driver.get(url)
                expect_failure(driver, *words)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return case


def html_page(_):
    return b"<!doctype html><title>Not found</title><p>Nothing here.</p>\n"


def half(data):
    return data[:len(data) // 2]


def the_pages_script_missing():
    """Without the page's script nothing of ours runs: the markup alone names it."""
    work, folder = copy_of(FOLDER)
    try:
        os.remove(os.path.join(folder, NAMES["page.js"]))
        with served(folder) as (url, _), browser() as driver:
            driver.get(url)
            text = wait_for("the message for a missing script", lambda: NAMES["page.js"] in
                            status_text(driver) and status_text(driver), timeout=FAILURE_WITHIN_S)
            check("reload the page" in text and "file://" not in text, "the message: %r" % text)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def opened_from_a_file():
    with browser() as driver:
        driver.get("file://" + os.path.abspath(os.path.join(FOLDER, "index.html")))
        text = wait_for("the file:// message", lambda: "make play-web" in status_text(driver) and
                        status_text(driver), timeout=FAILURE_WITHIN_S)
        check("file://" in text and "web server" in text, "the file:// message: %r" % text)


def stopped_at_run_time(trigger, *words):
    def case():
        with served(FOLDER) as (url, _), browser() as driver:
            driver.get(url)
            wait_for("the game", lambda: playing(driver), timeout=30)
            driver.execute_script("setTimeout(() => { %s });" % trigger)
            text = expect_failure(driver, "stopped because of an error", "Reload the page")
            for word in words:
                check(word in text, "the message lacks %r: %r" % (word, text))
    return case


def a_page_error_leaves_the_game_playing():
    with served(FOLDER) as (url, _), browser() as driver:
        driver.get(url)
        wait_for("the game", lambda: playing(driver), timeout=30)
        driver.execute_script("setTimeout(() => { throw new Error('not the game'); });")
        title = driver.title
        wait_for("the clock to tick on", lambda: driver.title != title, timeout=3)
        check(status_text(driver) == "", "a message after an error outside the game: %r"
              % status_text(driver))


def main():
    global FOLDER, NAMES
    FOLDER = sys.argv[1]
    NAMES = hashed_names(FOLDER)
    wasm, script = NAMES["pipstorm.wasm"], NAMES["pipstorm.js"]
    run_cases([
        ("loading shows its progress, then the game", loading_shows_progress_then_the_game),
        ("no WebAssembly", without_webassembly),
        ("the game's program missing", with_a_changed_file(wasm, None, "404", wasm)),
        ("the game's program truncated", with_a_changed_file(
            wasm, half, wasm + " is damaged or incomplete")),
        ("the game's program a page of HTML", with_a_changed_file(
            wasm, html_page, wasm + " is not the game's program")),
        ("the game's script missing", with_a_changed_file(script, None, "404", script)),
        ("the game's script truncated", with_a_changed_file(
            script, half, script + " is damaged or incomplete")),
        ("the page's script missing", the_pages_script_missing),
        ("the stylesheet missing", with_a_changed_file(
            NAMES["style.css"], None, "could not be loaded", "404", NAMES["style.css"])),
        ("opened from file://", opened_from_a_file),
        ("an abort at run time", stopped_at_run_time("abort('a test of the abort')",
                                                     "Aborted(a test of the abort)")),
        ("an error in the game's loop", stopped_at_run_time(
            "CanvasRenderingContext2D.prototype.putImageData = () => {"
            " throw new Error('the canvas is gone'); };")),
        ("an error outside the game", a_page_error_leaves_the_game_playing),
    ])


if __name__ == "__main__":
    main()
