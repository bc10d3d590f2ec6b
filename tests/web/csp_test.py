# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page under the Content-Security-Policy a careful host sets
(default-src 'self'; script-src 'self' 'wasm-unsafe-eval'), in headless
Chromium: it loads, plays, installs its service worker, manifest and icons
and reports no violation. That the watch sees violations at all is shown on a
page that commits the usual ones (inline script and style, a data: image,
code built at run time); and a host whose policy refuses WebAssembly gets a
message that says so."""

import os
import re

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from built_files import hashed_names
from game_page import (FAILURE_WATCH_JS, VIOLATIONS_JS, failure_shown, playing, severe_console,
                       start_game, wait_until, watch_documents)
from page_server import CSP

HEADERS_JS = """
const done = arguments[arguments.length - 1];
Promise.all(arguments[0].map(name => fetch(name, {method: 'HEAD'}).then(r => [name,
    r.headers.get('Content-Type'), r.headers.get('Content-Security-Policy')]))).then(done);
"""

# What the policy must refuse, one of each kind.
BREAKING_PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Breaks the policy</title>
<link rel="icon" href="data:,">
<style>p { color: red; }</style>
<script>window.inlineRan = true;</script>
<script type="module" src="breaks.js"></script>
</head><body><p style="color: blue">inline style</p>
<img alt="" src="data:image/gif;base64,R0lGODlhAQABAAAAACwAAAAAAQABAAA=">
</body></html>
"""
BREAKING_SCRIPT = "try { new Function('return 1')(); } catch (e) { window.refused = true; }\n"

# The browser's animation frames after a page's load has settled: time for
# any violation, an event, to have been told.
SETTLED_JS = """
const done = arguments[arguments.length - 1];
let frames = 0;
const step = () => (++frames >= 10 ? done(frames) : requestAnimationFrame(step));
requestAnimationFrame(step);
"""


def watched(chromium):
    return watch_documents(chromium(), VIOLATIONS_JS, FAILURE_WATCH_JS)


def violations(driver):
    return driver.execute_script("return window.violations")


def test_the_game_plays_under_the_policy_with_no_violation(chromium, page_url, web_dir):
    driver = watched(chromium)
    driver.get(page_url)
    start_game(driver)
    wait_until(driver, "the game", lambda: playing(driver))
    wasm = hashed_names(web_dir)["pipstorm.wasm"]
    sent = driver.execute_async_script(HEADERS_JS, [
        "index.html", wasm, "pipstorm.webmanifest", "sw.js"])
    types = {name: kind for name, kind, _ in sent}
    assert all(policy == CSP for _, _, policy in sent), "not every file under the policy: %s" % sent
    assert types[wasm] == "application/wasm" and \
        types["pipstorm.webmanifest"] == "application/manifest+json", "types served: %s" % types
    # Play a little through the keys and the page's own controls.
    chain = ActionChains(driver)
    for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, "f", "n"):
        chain.key_down(key).pause(0.1).key_up(key).pause(0.1)
    chain.perform()
    driver.find_element(By.ID, "show-touch").click()
    driver.find_element(By.ID, "show-touch").click()
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    assert manifest.get("data") and not manifest.get("errors"), "manifest: %s" % manifest
    wait_until(driver, "the service worker", lambda: driver.execute_async_script(
        "navigator.serviceWorker.ready.then(r => arguments[0](!!r.active))"))
    driver.refresh()  # now served by the service worker, under the same policy
    start_game(driver)
    wait_until(driver, "the game again", lambda: playing(driver))
    wait_until(driver, "the page under its service worker", lambda: driver.execute_script(
        "return navigator.serviceWorker.controller !== null && document.readyState === 'complete'"))
    driver.execute_async_script(SETTLED_JS)
    assert violations(driver) == [], "violations: %s" % violations(driver)
    assert not severe_console(driver), "errors in the console: %s" % severe_console(driver)


def test_a_page_that_breaks_the_policy_is_caught(chromium, serve, changed_copy):
    with open(os.path.join(changed_copy, "breaks.html"), "w") as f:
        f.write(BREAKING_PAGE)
    with open(os.path.join(changed_copy, "breaks.js"), "w") as f:
        f.write(BREAKING_SCRIPT)
    driver = watched(chromium)
    driver.get(serve(changed_copy).url + "breaks.html")
    wait_until(driver, "the module", lambda: driver.execute_script("return window.refused"))
    seen = " | ".join(violations(driver))
    for directive in ("script-src-elem", "style-src-elem", "style-src-attr", "img-src",
                      "script-src"):
        assert re.search(r"(^| )%s " % directive, seen), \
            "no %s violation seen: %s" % (directive, seen)
    assert not driver.execute_script("return window.inlineRan"), "the inline script ran"


def test_a_policy_that_refuses_webassembly_is_named(chromium, serve, web_dir):
    driver = watched(chromium)
    driver.get(serve(web_dir, policy="default-src 'self'").url)
    text = failure_shown(driver)
    assert "Content-Security-Policy" in text and "wasm-unsafe-eval" in text, \
        "the message: %r" % text
