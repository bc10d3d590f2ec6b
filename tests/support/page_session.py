# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""One visit of the web edition for a browser test: a served folder, a fresh
Chromium profile (so that no service worker or cache of an earlier run
remains) and what the page reports, each case on its own."""

import contextlib
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import serve, start_chromium, stop  # noqa: E402

# Recorded from the first script of every document, before the page's own.
VIOLATIONS_JS = """
window.violations = [];
document.addEventListener('securitypolicyviolation', e => window.violations.push(
    e.violatedDirective + ' ' + (e.blockedURI || 'inline') + ' at ' + e.sourceFile + ':' +
    e.lineNumber));
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout=10.0):
    """Polls until predicate() gives a true value and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.02)


def copy_of(folder):
    """A copy of a built folder to serve changed, removed in the end by the caller."""
    work = tempfile.mkdtemp(prefix="pipstorm-web-")
    shutil.copytree(folder, os.path.join(work, "web"))
    return work, os.path.join(work, "web")


@contextlib.contextmanager
def browser(*flags):
    """A headless Chromium on a profile of its own, which nothing else shares."""
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    driver = start_chromium(profile, "--window-size=900,700", *flags)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": VIOLATIONS_JS})
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def served(folder, policy=None):
    """The folder on a port of its own; yields its address and the server."""
    server, port = serve(folder, policy)
    try:
        yield "http://127.0.0.1:%d/" % port, server
    finally:
        if server.poll() is None:
            stop(server)


def status_text(driver):
    """What the board's place says, as shown."""
    return driver.execute_script(
        "const s = document.getElementById('status');"
        "return getComputedStyle(s).display === 'none' ? '' : s.innerText")


def severe_console(driver):
    return [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def run_main(main):
    """Runs a test's main: a Failure ends it with one FAIL line and status 1."""
    try:
        main()
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)


def run_cases(cases):
    """Runs each (name, function) case, reports each, and exits 1 if any failed."""
    failed = 0
    for name, case in cases:
        try:
            case()
            print("ok:", name)
        except Failure as failure:
            failed += 1
            print("FAIL: %s: %s" % (name, failure))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    sys.exit(1 if failed else 0)
