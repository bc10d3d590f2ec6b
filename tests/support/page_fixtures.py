# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""pytest fixtures and waits for the browser tests of the web edition: the
built folder, a fresh headless Chromium, the game's frames, the service
worker's cache. A test module takes the fixtures by importing them."""

import os
import re

import pytest
from selenium.webdriver.support.ui import WebDriverWait

from page_session import browser, status_text

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: \d+:\d+$")

# The game's frames, counted where it sets the page's title (every frame).
FRAMES_JS = """
if (!window.gameFrames) {
    window.gameFrames = 0;
    new MutationObserver(() => window.gameFrames++).observe(document.querySelector('title'),
        {childList: true, characterData: true, subtree: true});
}
return window.gameFrames;
"""

# Each cache's files, by name: {cache: [name, ...]}.
CACHES_JS = """
const done = arguments[arguments.length - 1];
caches.keys().then(async keys => {
    const files = {};
    for (const key of keys) {
        files[key] = (await (await caches.open(key)).keys()).map(r => r.url.replace(/.*\\//, ''));
    }
    done(files);
}, error => done({error: String(error)}));
"""

ACTIVE_JS = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(r => done(
    r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting ?
        r.scope : null));
"""


@pytest.fixture(scope="session")
def web_dir():
    """The built folder: PIPSTORM_WEB_DIR, or build/web of the checkout."""
    folder = os.environ.get("PIPSTORM_WEB_DIR") or os.path.join(SOURCE, "build", "web")
    if not os.path.isfile(os.path.join(folder, "sw.js")):
        pytest.fail("no sw.js in %s: run make web" % folder)
    return folder


@pytest.fixture
def chromium():
    """A headless Chromium on a fresh profile of its own."""
    with browser() as driver:
        yield driver


def wait(driver, what, condition, timeout=30):
    """Waits until condition(driver) gives a true value, and returns that value."""
    return WebDriverWait(driver, timeout, poll_frequency=0.05).until(
        condition, "timed out waiting for " + what)


def game_plays(driver):
    """The game runs: its caption is up, the board's place says nothing, and it draws frames."""
    wait(driver, "the game's caption",
         lambda d: GAME_TITLE.match(d.title) and status_text(d) == "")
    start = driver.execute_script(FRAMES_JS)
    wait(driver, "the game's frames", lambda d: d.execute_script(FRAMES_JS) >= start + 10)


def precached_names(folder):
    """The files of the folder's release, as its service worker lists them."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        return sorted(re.findall(r"^ *'([^']+)': ?'[0-9a-f]{64}',$", f.read(), re.M))


def release_of(folder):
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        return re.search(r"RELEASE ?= ?'([0-9a-f]+)'", f.read()).group(1)


def release_kept(driver, folder):
    """Waits until the service worker is active and its release's cache alone is left with
    every file of the release; returns the worker's scope."""
    scope = wait(driver, "the service worker to be active",
                 lambda d: d.execute_async_script(ACTIVE_JS))
    wanted = {"pipstorm-" + release_of(folder): precached_names(folder)}
    wait(driver, "the whole release in its cache", lambda d: {
        key: sorted(names) for key, names in d.execute_async_script(CACHES_JS).items()} == wanted)
    return scope
