#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page under the Content-Security-Policy a careful host sets
(default-src 'self'; script-src 'self' 'wasm-unsafe-eval'), in headless
Chromium: it loads, plays, installs its service worker, manifest and icons
and reports no violation. That the watch sees violations at all is shown on a
page that commits the usual ones (inline script and style, a data: image,
code built at run time); and a host whose policy refuses WebAssembly gets a
message that says so.

Usage: csp_test.py WEB_DIR
"""

import os
import re
import shutil
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from built_files import hashed_names  # noqa: E402
from page_server import CSP  # noqa: E402
from page_session import (browser, check, copy_of, run_cases, served,  # noqa: E402
                          severe_console, status_text, wait_for)

GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: \d+:\d+$")
FOLDER = None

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


def violations(driver):
    return driver.execute_script("return window.violations")


def the_game_plays_with_no_violation():
    with served(FOLDER) as (url, _), browser() as driver:
        driver.get(url)
        wait_for("the game", lambda: GAME_TITLE.match(driver.title) and status_text(driver) == "",
                 timeout=30)
        wasm = hashed_names(FOLDER)["pipstorm.wasm"]
        sent = driver.execute_async_script(HEADERS_JS, [
            "index.html", wasm, "pipstorm.webmanifest", "sw.js"])
        types = {name: kind for name, kind, _ in sent}
        check(all(policy == CSP for _, _, policy in sent), "not every file under the policy: %s"
              % sent)
        check(types[wasm] == "application/wasm" and
              types["pipstorm.webmanifest"] == "application/manifest+json",
              "types served: %s" % types)
        # Play a little through the keys and the page's own controls.
        chain = ActionChains(driver)
        for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, "f", "n"):
            chain.key_down(key).pause(0.1).key_up(key).pause(0.1)
        chain.perform()
        driver.find_element(By.ID, "show-touch").click()
        driver.find_element(By.ID, "show-touch").click()
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        check(manifest.get("data") and not manifest.get("errors"), "manifest: %s" % manifest)
        wait_for("the service worker", lambda: driver.execute_async_script(
            "navigator.serviceWorker.ready.then(r => arguments[0](!!r.active))"), timeout=20)
        driver.refresh()  # now served by the service worker, under the same policy
        wait_for("the game again", lambda: GAME_TITLE.match(driver.title) and
                 status_text(driver) == "", timeout=30)
        time.sleep(1)
        check(violations(driver) == [], "violations: %s" % violations(driver))
        check(not severe_console(driver), "errors in the console: %s" % severe_console(driver))


def a_breaking_page_is_caught():
    work, folder = copy_of(FOLDER)
    try:
        with open(os.path.join(folder, "breaks.html"), "w") as f:
            f.write(BREAKING_PAGE)
        with open(os.path.join(folder, "breaks.js"), "w") as f:
            f.write(BREAKING_SCRIPT)
        with served(folder) as (url, _), browser() as driver:
            driver.get(url + "breaks.html")
            wait_for("the module", lambda: driver.execute_script("return window.refused"))
            seen = " | ".join(violations(driver))
            for directive in ("script-src-elem", "style-src-elem", "style-src-attr", "img-src",
                              "script-src"):
                check(re.search(r"(^| )%s " % directive, seen), "no %s violation seen: %s"
                      % (directive, seen))
            check(not driver.execute_script("return window.inlineRan"), "the inline script ran")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def a_policy_without_webassembly_is_named():
    with served(FOLDER, policy="default-src 'self'") as (url, _), browser() as driver:
        driver.get(url)
        text = wait_for("a failure message", lambda: driver.execute_script(
            "return !document.getElementById('failure').hidden") and status_text(driver))
        check("Content-Security-Policy" in text and "wasm-unsafe-eval" in text,
              "the message: %r" % text)


def main():
    global FOLDER
    FOLDER = sys.argv[1]
    run_cases([
        ("the game plays under the policy with no violation", the_game_plays_with_no_violation),
        ("a page that breaks the policy is caught", a_breaking_page_is_caught),
        ("a policy that refuses WebAssembly is named", a_policy_without_webassembly_is_named),
    ])


if __name__ == "__main__":
    main()
