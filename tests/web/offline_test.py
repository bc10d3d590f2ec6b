# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition as an installed app, in headless Chromium: the manifest and
icons load and make it installable; after one visit it plays with the server
gone; a changed build, loaded twice, gives the old release whole, then the
new one whole, never one release's files beside another's; and the new one,
once installed, is said between games only."""

import json
import os
import subprocess

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By

from built_files import hashed_names
from headless_chromium import stop
from score_page import finish_game
from site_cache import precached_names, release_kept

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


ICON_JS = """
const done = arguments[arguments.length - 1];
const image = new Image();
image.onload = () => {
    const c = document.createElement('canvas');
    c.width = image.naturalWidth; c.height = image.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    done([image.naturalWidth + 'x' + image.naturalHeight, g.getImageData(0, 0, 1, 1).data[3]]);
};
image.onerror = () => done(['unreadable', 0]);
image.src = arguments[0];
"""


def test_installable_with_its_manifest_and_icons(game, web_dir):
    page = game()
    page.plays()
    driver = page.driver
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    assert not manifest.get("errors"), "manifest errors: %s" % manifest.get("errors")
    data = json.loads(manifest["data"])
    for key, want in (("name", "Pipstorm"), ("short_name", "Pipstorm"), ("start_url", "./"),
                      ("scope", "./"), ("display", "standalone")):
        assert data.get(key) == want, "manifest %s is %r" % (key, data.get(key))
    assert data.get("background_color") and data.get("theme_color"), "manifest colours"
    release_kept(driver, web_dir)
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    assert errors.get("installabilityErrors") == [], \
        "not installable: %s" % errors.get("installabilityErrors")
    # Each icon decodes at its size; a maskable one is opaque to its corners.
    icons = [(i["src"], i["sizes"], i.get("purpose", "any")) for i in data["icons"]]
    assert {(s, p) for _, s, p in icons} >= {("192x192", "any"), ("512x512", "any"),
                                             ("192x192", "maskable"), ("512x512", "maskable")}, \
        "icons: %s" % icons
    for src, sizes, purpose in icons + [("icon-32.png", "32x32", "any"),
                                        ("apple-touch-icon.png", "180x180", "maskable")]:
        width, corner = driver.execute_async_script(ICON_JS, src)
        assert width == sizes, "%s is %s, not %s" % (src, width, sizes)
        assert purpose != "maskable" or corner == 255, src + " is not opaque in its corner"
    head = driver.execute_script("""return [
        document.querySelector('meta[name=theme-color]')?.content,
        document.querySelector('meta[name=description]')?.content,
        document.querySelector('link[rel=icon]')?.href]""")
    assert all(head), "theme-color, description and icon in the head: %s" % head
    assert not head[2].startswith("data:"), "the favicon is a data: URL"


def test_offline_after_one_visit(game, serve, web_dir):
    served = serve(web_dir)
    page = game(url=served.url)
    page.plays()
    release_kept(page.driver, web_dir)
    stop(served.process)  # the network is gone
    page.driver.refresh()
    page.plays()
    page.assert_console_clean()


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


def test_a_new_release_replaces_every_file_at_once(game, serve, changed_copy):
    folder = changed_copy
    wasm_1 = os.path.getsize(os.path.join(folder, hashed_names(folder)["pipstorm.wasm"]))
    page = game(url=serve(folder).url)
    driver = page.driver
    page.plays()
    release_kept(driver, folder)
    build_release_2(folder)
    wasm_2 = os.path.getsize(os.path.join(folder, hashed_names(folder)["pipstorm.wasm"]))

    # The first load after the change is the old release, whole.
    driver.refresh()
    page.plays()
    seen = driver.execute_script(RELEASE_SEEN_JS)
    assert seen[:3] == [False, False, False] and wasm_1 in seen[3], \
        "the first load mixed in new files (page, style, script, wasm sizes): %s" % seen

    # Meanwhile the new release was fetched whole; it alone is left, with no
    # tab closed: a reload keeps the old page until the new one is there.
    release_kept(driver, folder)
    driver.refresh()
    page.plays()
    seen = driver.execute_script(RELEASE_SEEN_JS)
    assert seen[:3] == [True, True, True] and wasm_2 in seen[3] and wasm_1 not in seen[3], \
        "the second load is not all new (page, style, script, wasm sizes): %s" % seen


NOTICE_JS = """
const notice = document.getElementById('update');
const card = notice.closest('.card');
return notice.hidden || card === null || card.hidden ? null : card.id;
"""


def test_a_new_release_is_said_between_games_only(game, serve, changed_copy):
    folder = changed_copy
    page = game(url=serve(folder).url, speed=1)  # the game run to its end below
    driver = page.driver
    page.plays()
    release_kept(driver, folder)
    build_release_2(folder)

    # The next load is the old release; once the new one is installed behind
    # it, the start card says so.
    page.reload(start=False)
    page.wait("the notice on the start card", lambda: page.js(NOTICE_JS) == "start")
    assert page.js("return document.getElementById('update').innerText").startswith(
        "A new version is ready")
    # Played on, the notice goes with the card and stays away while the game
    # runs: the old release plays.
    page.start_game()
    assert page.js(NOTICE_JS) is None, "the notice is over a game in play"
    assert driver.execute_script(RELEASE_SEEN_JS)[:3] == [False, False, False]
    # At the game's end it is said again, and Reload plays the new release.
    finish_game(page)
    page.wait("the notice on the game's end", lambda: page.js(NOTICE_JS) == "over")
    driver.find_element(By.ID, "update-reload").click()
    page.wait("the new release", lambda: driver.execute_script(RELEASE_SEEN_JS)[:3] == [
        True, True, True], ignored=(WebDriverException,))
    page.plays()
    assert page.js(NOTICE_JS) is None
    page.assert_console_clean()
