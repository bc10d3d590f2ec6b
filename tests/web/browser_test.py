#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition in headless Chromium, as a player sees it: serve the built
folder on a free port of 127.0.0.1, load the page, read its title, canvas
pixels and log, and play a few keys.

Usage: browser_test.py WEB_DIR
"""

import base64
import os
import re
import shutil
import sys
import tempfile
import time
from collections import Counter

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from headless_chromium import serve, start_chromium, stop  # noqa: E402

GAME_TITLE = re.compile(r"^Pipstorm - Score: (\d+) - Time: (\d+):(\d+)$")
FRESH_GAME = re.compile(r"^Pipstorm - Score: 0 - Time: (3:0|2:5\d)$")


def widened(pixel):
    """An RGB565 colour as the canvas must show it."""
    r, g, b = pixel >> 11, pixel >> 5 & 0x3F, pixel & 0x1F
    return (r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2)


FLOOR = widened(0x87FF)
# The six top-face colours: blue, pale yellow, magenta, green, grey, orange.
DIE_TOPS = [widened(p) for p in (0x043F, 0xFFF0, 0xF81F, 0x07E0, 0xC638, 0xFC28)]

PIXELS_JS = """
const c = document.getElementById('screen');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let s = '';
for (let i = 0; i < d.length; i += 8192) {
    s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
}
return [c.width, c.height, btoa(s)];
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


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.console = []

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def title(self):
        return self.driver.title

    def log(self):
        return self.js("return document.getElementById('log').textContent")

    def read_console(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def pixels(self):
        width, height, data = self.js(PIXELS_JS)
        raw = base64.b64decode(data)
        return width, height, [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]

    def keys(self, *steps):
        """Each step is ('down' or 'up', key) or a pause in seconds."""
        chain = ActionChains(self.driver)
        for step in steps:
            if isinstance(step, (int, float)):
                chain.pause(step)
            elif step[0] == "down":
                chain.key_down(step[1])
            else:
                chain.key_up(step[1])
        chain.perform()

    def seconds_left(self):
        match = GAME_TITLE.match(self.title())
        return int(match.group(2)) * 60 + int(match.group(3)) if match else None


def check_start(page):
    # The first caption the game sets, caught as early as polling allows.
    first = wait_for("the game's caption", lambda: GAME_TITLE.match(page.title()) and page.title(),
                     timeout=30)
    check(FRESH_GAME.match(first), "first caption: " + first)
    wait_for("the large caption", lambda: page.js(
        "return document.getElementById('caption').textContent") == page.title())
    check(page.log().startswith("go\nDie size = 32\nDie size * Boarsize^2 = 1568\n"),
          "start-up lines: " + repr(page.log()[:80]))
    check(page.js("return document.activeElement.id") == "screen",
          "the canvas does not have the focus after loading")


def check_picture(page):
    width, height, pixels = page.pixels()
    check((width, height) == (340, 200), "canvas backing store %dx%d" % (width, height))

    def at(x, y):
        return pixels[y * width + x]

    # Every pixel is opaque and a 16-bit colour widened exactly.
    for r, g, b, a in set(pixels):
        exact = widened((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) == (r, g, b)
        check(a == 255 and exact, "pixel %s is not a widened RGB565 colour" % ((r, g, b, a),))
    colours = Counter(p[:3] for p in pixels)
    check(all(at(x, y)[:3] == (0, 0, 0) for x in range(41) for y in range(41)),
          "the top-left corner is not black")
    check(colours[FLOOR] > 50, "no floor tiles in (132, 255, 255)")
    check(sum(colours[c] for c in DIE_TOPS) > 2000, "hardly any die colours")
    # A new game puts the player on a resting die: its preview's top face
    # sits beside the board in one die colour.
    preview = Counter(at(x, y)[:3] for x in range(233, 266) for y in range(139, 158))
    best = max(preview[c] for c in DIE_TOPS)
    check(best > 150, "no preview die at columns 233-265, rows 139-157 (%d pixels)" % best)
    check(preview[FLOOR] == 0, "floor colour inside the preview")
    # Shown at a whole scale of at least 2, with sharp pixels.
    box = page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                  "return [r.width, r.height, getComputedStyle(document.getElementById('screen'))"
                  ".imageRendering]")
    check(box[0] == box[1] * 340 / 200 and box[0] % 340 == 0 and box[0] >= 680,
          "canvas shown at %sx%s" % (box[0], box[1]))
    check(box[2] == "pixelated", "image-rendering is " + box[2])


def check_arrows(page):
    check(page.js("return document.documentElement.scrollHeight > window.innerHeight"),
          "the page is too short to scroll at all")
    moved = set()
    # The board stands still until a die rises, so a change right after a key
    # is the key's. Retry when a die happens to rise in between.
    for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_UP) * 3:
        before = page.pixels()[2]
        time.sleep(0.15)
        if page.pixels()[2] != before:
            continue
        page.keys(("down", key), 0.05, ("up", key))
        time.sleep(0.15)
        if page.pixels()[2] != before:
            moved.add(key)
    check(len(moved) >= 2, "arrow keys did not change the board (%d of 4 did)" % len(moved))
    check(page.js("return [window.scrollX, window.scrollY]") == [0, 0], "the page scrolled")


ARROW_CODES = {"ArrowRight": 39, "ArrowDown": 40, "ArrowLeft": 37, "ArrowUp": 38}


def cdp_key(page, kind, key, repeat=False):
    """A key event as the keyboard makes it, auto-repeat flag included."""
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": kind, "key": key, "code": key, "autoRepeat": repeat,
        "windowsVirtualKeyCode": ARROW_CODES[key], "nativeVirtualKeyCode": ARROW_CODES[key]})


def check_held_arrow_moves_once(page):
    # Held down, a key repeats its press in the browser; the game must take
    # only the first, as on the desktop. It counts when a fresh press from the
    # same place does move: a repeat taken would have moved too. A new game's
    # board stands still for its first seconds.
    page.keys(("down", "n"), ("up", "n"))
    time.sleep(0.1)
    for key in list(ARROW_CODES) * 3:
        before = page.pixels()[2]
        time.sleep(0.15)
        if page.pixels()[2] != before:
            continue  # a die is rising: try again
        cdp_key(page, "keyDown", key)
        time.sleep(0.1)
        pressed = page.pixels()[2]
        for _ in range(4):
            cdp_key(page, "keyDown", key, repeat=True)
        time.sleep(0.15)
        held = page.pixels()[2]
        time.sleep(0.15)
        still = page.pixels()[2] == held
        cdp_key(page, "keyUp", key)
        if pressed == before or not still:
            continue  # blocked that way, or a die began to rise
        check(held == pressed, "a held %s moved more than once" % key)
        cdp_key(page, "keyDown", key)
        cdp_key(page, "keyUp", key)
        time.sleep(0.15)
        if page.pixels()[2] != held:
            check(page.js("return [window.scrollX, window.scrollY]") == [0, 0],
                  "the repeats scrolled the page")
            return
    raise Failure("no arrow could show that a held key moves once")


def check_click_focuses(page):
    page.js("document.getElementById('screen').blur()")
    ActionChains(page.driver).click(page.driver.find_element(By.ID, "screen")).perform()
    check(page.js("return document.activeElement.id") == "screen",
          "a click does not give the canvas the focus")


def check_probe_and_new_games(page):
    page.keys(("down", "f"), 0.5, ("up", "f"))
    wait_for("the FPS = line", lambda: re.search(r"^FPS = [0-9.]+$", page.log(), re.M))
    check(any("FPS = " in e["message"] for e in page.read_console()), "FPS line not in the console")

    for key, edge in (("n", "down"), ("r", "up")):
        wait_for("two seconds of play", lambda: (page.seconds_left() or 180) <= 178)
        if edge == "up":
            page.keys(("down", key), 0.3)
            check((page.seconds_left() or 180) <= 178, "R restarted on its press")
        page.keys((edge, key))
        wait_for("a new game after " + key, lambda: FRESH_GAME.match(page.title()), timeout=5)


def check_quit(page):
    page.keys(("down", Keys.ESCAPE), 0.3)
    check("fps=" not in page.log(), "Escape ended the game on its press")
    page.keys(("up", Keys.ESCAPE))
    wait_for("the fps= line", lambda: re.search(r"^fps=[0-9.e+]+$", page.log(), re.M))
    wait_for("the end notice", lambda: page.js("return !document.getElementById('ended').hidden"))
    check(page.log().rstrip("\n").splitlines()[-1].startswith("fps="),
          "lines after fps=: " + page.log()[-120:])
    # The loop has stopped: the caption's clock no longer ticks.
    title = page.title()
    time.sleep(1.5)
    check(page.title() == title, "the caption still changes after the end")


def main():
    folder = sys.argv[1]
    for name in ("index.html", "pipstorm.js", "pipstorm.wasm"):
        check(os.path.isfile(os.path.join(folder, name)), "no %s in %s: run make web" % (name, folder))
    server, port = serve(folder)
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    driver = None
    try:
        driver = start_chromium(profile, "--window-size=900,700")
        driver.get("http://127.0.0.1:%d/" % port)
        page = Page(driver)
        check_start(page)
        check_picture(page)
        check_arrows(page)
        check_held_arrow_moves_once(page)
        check_click_focuses(page)
        check_probe_and_new_games(page)
        check_quit(page)
        errors = [e for e in page.read_console() if e["level"] == "SEVERE"]
        check(not errors, "errors in the console: %s" % errors)
        print("browser test passed:", page.log().strip().splitlines()[-1])
    finally:
        if driver is not None:
            driver.quit()
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
