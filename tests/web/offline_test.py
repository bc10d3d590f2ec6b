#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition as an installed app, in headless Chromium: the manifest and
icons load and make it installable; after one visit it plays with the server
gone; and a changed build, loaded twice, gives the old release whole, then the
new one whole, never one release's files beside another's.

Usage: offline_test.py WEB_DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from built_files import hashed_names  # noqa: E402
from headless_chromium import stop  # noqa: E402
from page_session import (browser, check, copy_of, run_cases, run_main, served,  # noqa: E402
                          severe_console, status_text, wait_for)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: (\d+):(\d+)$")
FOLDER = None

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

ACTIVATED_JS = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(r => done(
    r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting));
"""


def plays(driver):
    """The game runs: its caption is up, the board's place says nothing, and its clock ticks."""
    wait_for("the game's caption", lambda: GAME_TITLE.match(driver.title) and
             status_text(driver) == "", timeout=30)
    first = driver.title
    wait_for("the clock to tick", lambda: driver.title != first, timeout=5)


def release_of(folder):
    with open(os.path.join(folder, "sw.js")) as f:
        return re.search(r"RELEASE ?= ?'([0-9a-f]+)'", f.read()).group(1)


def precached_names(folder):
    with open(os.path.join(folder, "sw.js")) as f:
        return re.findall(r"^ *'([^']+)': ?'[0-9a-f]{64}',$", f.read(), re.M)


def settled_on(driver, release):
    """Waits until one worker, of `release`, is active and its cache alone is left."""
    wait_for("the service worker to be active", lambda: driver.execute_async_script(ACTIVATED_JS),
             timeout=20)
    wanted = "pipstorm-" + release
    files = wait_for("only the cache of " + wanted, lambda: (
        lambda c: list(c) == [wanted] and c)(driver.execute_async_script(CACHES_JS)), timeout=20)
    return files[wanted]


def installable_with_its_icons():
    with served(FOLDER) as (url, _), browser() as driver:
        driver.get(url)
        plays(driver)
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        check(not manifest.get("errors"), "manifest errors: %s" % manifest.get("errors"))
        data = json.loads(manifest["data"])
        for key, want in (("name", "Pipstorm"), ("short_name", "Pipstorm"), ("start_url", "./"),
                          ("scope", "./"), ("display", "standalone")):
            check(data.get(key) == want, "manifest %s is %r" % (key, data.get(key)))
        check(data.get("background_color") and data.get("theme_color"), "manifest colours")
        settled_on(driver, release_of(FOLDER))
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        check(errors.get("installabilityErrors") == [],
              "not installable: %s" % errors.get("installabilityErrors"))
        # Each icon decodes at its size; a maskable one is opaque to its corners.
        icons = [(i["src"], i["sizes"], i.get("purpose", "any")) for i in data["icons"]]
        check({(s, p) for _, s, p in icons} >= {("192x192", "any"), ("512x512", "any"),
                                                 ("192x192", "maskable"), ("512x512", "maskable")},
              "icons: %s" % icons)
        for src, sizes, purpose in icons + [("icon-32.png", "32x32", "any"),
                                            ("apple-touch-icon.png", "180x180", "maskable")]:
            width, corner = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const image = new Image();
                image.onload = () => {
                    const c = document.createElement('canvas');
                    c.width = image.naturalWidth; c.height = image.naturalHeight;
                    const g = c.getContext('2d');
                    g.drawImage(image, 0, 0);
                    done([image.naturalWidth + 'x' + image.naturalHeight,
                          g.getImageData(0, 0, 1, 1).data[3]]);
                };
                image.onerror = () => done(['unreadable', 0]);
                image.src = arguments[0];""", src)
            check(width == sizes, "%s is %s, not %s" % (src, width, sizes))
            check(purpose != "maskable" or corner == 255, src + " is not opaque in its corner")
        head = driver.execute_script("""return [
            document.querySelector('meta[name=theme-color]')?.content,
            document.querySelector('meta[name=description]')?.content,
            document.querySelector('link[rel=icon]')?.href]""")
        check(all(head), "theme-color, description and icon in the head: %s" % head)
        check(not head[2].startswith("data:"), "the favicon is a data: URL")


def offline_after_one_visit():
    with served(FOLDER) as (url, server), browser() as driver:
        driver.get(url)
        plays(driver)
        cached = settled_on(driver, release_of(FOLDER))
        check(sorted(cached) == sorted(precached_names(FOLDER)),
              "cached %s, the release has %s" % (sorted(cached), precached_names(FOLDER)))
        stop(server)  # the network is gone
        driver.refresh()
        plays(driver)
        check(not severe_console(driver), "errors offline: %s" % severe_console(driver))


def custom_section(name, payload):
    """A WebAssembly custom section: changes the file, not what it does."""
    def leb(n):
        out = b""
        while True:
            byte, n = n & 0x7F, n >> 7
            out += bytes([byte | (0x80 if n else 0)])
            if not n:
                return out
    body = leb(len(name)) + name + payload
    return b"\x00" + leb(len(body)) + body


def build_release_2(folder):
    """Changes the page, its stylesheet, the game's script and its .wasm, and makes the
    folder's release again as the build does: the changed files under new names, which
    index.html and the service worker give."""
    names = hashed_names(folder)
    edits = {
        "index.html": lambda t: t.replace(b"<title>", b'<meta name="release" content="2"><title>'),
        names["style.css"]: lambda t: t + b"\n:root { --release: 2; }\n",
        names["pipstorm.js"]: lambda t: t + b"\nwindow.pipstormRelease = 2;\n",
        names["pipstorm.wasm"]: lambda t: t + custom_section(b"release", b"2"),
    }
    for name, edit in edits.items():
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(edit(data))
    unhashed = [n for n in precached_names(folder) if n not in names.values() and n != "index.html"]
    subprocess.run(["cmake", "-DSTAGE=" + folder, "-DWEB_DIR=" + folder,
                    "-DHASHED=" + ",".join(names.values()), "-DFILES=" + ",".join(unhashed),
                    "-DWORKER=" + os.path.join(SOURCE, "web", "sw.js"),
                    "-P", os.path.join(SOURCE, "web", "release.cmake")], check=True)


RELEASE_SEEN_JS = """return [
    !!document.querySelector('meta[name=release]'),
    getComputedStyle(document.documentElement).getPropertyValue('--release').trim() === '2',
    window.pipstormRelease === 2,
    performance.getEntriesByType('resource')
        .filter(e => /[/]pipstorm[.]\\w{8}[.]wasm$/.test(e.name)).map(e => e.decodedBodySize)]"""


def a_new_release_replaces_every_file_at_once():
    work, folder = copy_of(FOLDER)
    try:
        wasm_1 = os.path.getsize(os.path.join(folder, hashed_names(folder)["pipstorm.wasm"]))
        with served(folder) as (url, _), browser() as driver:
            driver.get(url)
            plays(driver)
            settled_on(driver, release_of(folder))
            build_release_2(folder)
            wasm_2 = os.path.getsize(os.path.join(folder, hashed_names(folder)["pipstorm.wasm"]))

            # The first load after the change is the old release, whole.
            driver.refresh()
            plays(driver)
            seen = driver.execute_script(RELEASE_SEEN_JS)
            check(seen[:3] == [False, False, False] and wasm_1 in seen[3],
                  "the first load mixed in new files (page, style, script, wasm sizes): %s" % seen)

            # Meanwhile the new release was fetched whole; it alone is left, with no
            # tab closed: a reload keeps the old page until the new one is there.
            settled_on(driver, release_of(folder))
            driver.refresh()
            plays(driver)
            seen = driver.execute_script(RELEASE_SEEN_JS)
            check(seen[:3] == [True, True, True] and wasm_2 in seen[3] and wasm_1 not in seen[3],
                  "the second load is not all new (page, style, script, wasm sizes): %s" % seen)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    global FOLDER
    FOLDER = sys.argv[1]
    check(os.path.isfile(os.path.join(FOLDER, "sw.js")), "no sw.js in %s: run make web" % FOLDER)
    run_cases([
        ("installable, with its manifest and icons", installable_with_its_icons),
        ("offline after one visit", offline_after_one_visit),
        ("a new release replaces every file at once", a_new_release_replaces_every_file_at_once),
    ])


if __name__ == "__main__":
    run_main(main)
