# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""What the page's service worker keeps, as a test reads it: the release a
built folder's worker precaches, and the site's caches in the browser."""

import os
import re

from selenium.common.exceptions import TimeoutException

from game_page import wait_until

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

# The scope of the one worker, once it is active with none installing or waiting; else null.
ACTIVE_JS = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(r => done(
    r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting ?
        r.scope : null));
"""


def precached_names(folder):
    """The files of the folder's release, as its service worker lists them."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        return sorted(re.findall(r"^ *'([^']+)': ?'[0-9a-f]{64}',$", f.read(), re.M))


def release_of(folder):
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        return re.search(r"RELEASE ?= ?'([0-9a-f]+)'", f.read()).group(1)


def caches(driver):
    return driver.execute_async_script(CACHES_JS)


def release_kept(driver, folder):
    """Waits until the service worker is active and the cache of the folder's
    release alone is left, with every file of the release; returns the
    worker's scope."""
    scope = wait_until(driver, "the service worker to be active",
                       lambda: driver.execute_async_script(ACTIVE_JS))
    wanted = {"pipstorm-" + release_of(folder): precached_names(folder)}
    try:
        wait_until(driver, "the release alone, whole, in its cache", lambda: {
            key: sorted(names) for key, names in caches(driver).items()} == wanted)
    except TimeoutException:
        raise AssertionError("the caches hold %s, not the release %s" % (caches(driver), wanted))
    return scope
