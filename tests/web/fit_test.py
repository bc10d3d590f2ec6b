#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The board on real screens, in headless Chromium: crisp, each game pixel a
whole k x k block of device pixels, read from a screenshot; the page fitting
from 320 CSS pixels on, with the touch controls inside the screen; and both
again when the screen changes under a running game (resize, orientation,
zoom, a move to a screen of another density).

Usage: fit_test.py WEB_DIR
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_test import GAME_TITLE, Page, check, run_main, visible, wait_for  # noqa: E402
from headless_chromium import emulate, screenshot, serve, start_chromium, stop  # noqa: E402

# (what, width, height, device pixel ratio, touch, k): k is the largest whole
# scale whose board fits with the caption and, on a touch screen, the controls;
# None where the screen is narrower than 340 device pixels.
SCREENS = [
    ("phone 390x844 at 3", 390, 844, 3, True, 3),
    ("phone 412x915 at 2.625", 412, 915, 2.625, True, 3),  # 1081 device px: 3 x 340 fit
    ("phone 360x640 at 2", 360, 640, 2, True, 2),
    ("phone 320x568 at 2", 320, 568, 2, True, 1),  # 640 device px: one board
    ("phone 320x568 at 1", 320, 568, 1, True, None),
    ("landscape phone 640x360 at 2", 640, 360, 2, True, 2),
    ("landscape phone 568x320 at 2", 568, 320, 2, True, 2),
    ("desktop 1366x768 at 1.25", 1366, 768, 1.25, False, 4),  # 5 x 200 > 960 device px
    ("desktop 1920x1080 at 1.5", 1920, 1080, 1.5, False, 7),  # 8 x 200 > 1620
    ("desktop window 640x720", 640, 720, 1, False, 1),  # 680 px would scroll sideways
]

BOARD_JS = """
const r = document.getElementById('screen').getBoundingClientRect();
return [devicePixelRatio, r.left, r.top, r.width, r.height,
        getComputedStyle(document.getElementById('screen')).imageRendering];
"""


def changes_along(rgb, start, count, step):
    """Where the colour changes along a line of `count` pixels of the
    screenshot, from byte offset `start`, `step` bytes apart."""
    found = []
    before = rgb[start:start + 3]
    for i in range(1, count):
        at = start + i * step
        pixel = rgb[at:at + 3]
        if pixel != before:
            found.append(i)
        before = pixel
    return found


def check_crisp(driver, what, k):
    """Along rows and columns across the board, every colour change falls on
    one grid of k device pixels."""
    ratio, left, top, width, height, rendering = driver.execute_script(BOARD_JS)
    check(rendering == "pixelated", "%s: the board is smoothed (%s)" % (what, rendering))
    if k is None:
        return
    check(abs(width * ratio - 340 * k) < 0.1 and abs(height * ratio - 200 * k) < 0.1,
          "%s: the board is %.2fx%.2f device pixels, not %dx%d" % (
              what, width * ratio, height * ratio, 340 * k, 200 * k))
    x0, y0 = round(left * ratio), round(top * ratio)
    shot_width, shot_height, rgb = screenshot(driver)
    check(x0 >= 0 and y0 >= 0 and x0 + 340 * k <= shot_width and y0 + 200 * k <= shot_height,
          "%s: the board is not all on screen" % what)
    stride = shot_width * 3
    phases = {"row": set(), "column": set()}
    seen = 0
    # Lines 23 device pixels apart cross every phase of a game pixel.
    lines = [("row", y - y0, y * stride + x0 * 3, 340 * k, 3) for y in range(y0, y0 + 200 * k, 23)]
    lines += [("column", x - x0, y0 * stride + x * 3, 200 * k, stride)
              for x in range(x0, x0 + 340 * k, 23)]
    for name, at, start, count, step in lines:
        changes = changes_along(rgb, start, count, step)
        phases[name].update(i % k for i in changes)
        check(len(phases[name]) <= 1, "%s: along %s %d colour changes off a grid of %d at %s" % (
            what, name, at, k, changes[:12]))
        seen += len(changes)
    check(seen > 200, "%s: hardly anything drawn on the board" % what)


def check_fits(driver, what, touch):
    """No sideways scroll; on a touch screen the caption, the board and every
    control inside the screen, each control at least 48 x 48 CSS pixels, and
    "New game" on one line."""
    check(driver.execute_script(
        "return document.documentElement.scrollWidth <= document.documentElement.clientWidth"),
        "%s: the page scrolls sideways" % what)
    if not touch:
        check(visible(Page(driver), "#screen"), "%s: the board is not all in the window" % what)
        return
    page = Page(driver)
    for selector in ("#caption", "#screen", "#new-game", "#fullscreen",
                     "[aria-label='Left']", "[aria-label='Up']", "[aria-label='Down']",
                     "[aria-label='Right']"):
        check(visible(page, selector), "%s: %s is not all on screen" % (what, selector))
        if selector not in ("#caption", "#screen"):
            size = driver.execute_script(
                "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                "return [r.width, r.height]", selector)
            check(min(size) >= 48, "%s: %s is only %sx%s" % (what, selector, size[0], size[1]))
    lines = driver.execute_script(
        "const range = document.createRange();"
        "range.selectNodeContents(document.getElementById('new-game'));"
        "return new Set(Array.from(range.getClientRects(), r => Math.round(r.top))).size")
    check(lines == 1, "%s: \"New game\" takes %d lines" % (what, lines))


def load(driver, url, width, height, ratio, touch):
    emulate(driver, width, height, ratio, touch)
    driver.get(url)
    wait_for("the game's caption", lambda: GAME_TITLE.match(driver.title), timeout=30)


def board(driver):
    """The device pixel ratio and the board's box in CSS pixels."""
    return driver.execute_script(BOARD_JS)[:5]


def check_refits(driver, what, change, touch):
    """The screen changes under the running game: the board follows, as crisp
    as ever, to where a page loaded afresh on that screen puts it."""
    before = board(driver)
    change()

    def settled():
        now = board(driver)
        time.sleep(0.2)
        return now != before and board(driver) == now and now
    ratio, _, _, width, _ = wait_for(what + ": the board to refit", settled, timeout=5)
    k = round(width * ratio / 340)
    check(k >= 1 and abs(width * ratio - 340 * k) < 0.1,
          "%s: the board is %.2f device pixels wide" % (what, width * ratio))
    check_crisp(driver, what, k)
    check_fits(driver, what, touch)
    after = board(driver)
    driver.refresh()
    wait_for("the game's caption", lambda: GAME_TITLE.match(driver.title), timeout=30)
    check(board(driver) == after, "%s: the board at %s, on a fresh page at %s" % (
        what, after, board(driver)))


def key_chord(driver, key, code, key_code):
    """Ctrl and a key, through the browser as the keyboard sends it: the
    browser's own shortcuts (zoom) act on it."""
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "modifiers": 2, "key": key, "code": code,
            "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code})


def move_window(driver, left):
    window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    driver.execute_cdp_cmd("Browser.setWindowBounds", {"windowId": window, "bounds": {"left": left, "top": 0}})


def start(profile, *flags):
    shutil.rmtree(profile, ignore_errors=True)
    return start_chromium(profile, *flags)


def check_screens(url, profile):
    """Each screen in a Chromium whose own screen has the ratio: a density it
    only emulates, it lays out in CSS pixels and scales the result up."""
    for ratio in sorted({screen[3] for screen in SCREENS}, reverse=True):
        driver = start(profile, "--force-device-scale-factor=%g" % ratio)
        try:
            for what, width, height, screen_ratio, touch, k in SCREENS:
                if screen_ratio != ratio:
                    continue
                load(driver, url, width, height, ratio, touch)
                check(driver.execute_script("return document.body.classList.contains('touch')") == touch,
                      "%s: touch controls %s" % (what, "missing" if touch else "shown"))
                check_crisp(driver, what, k)
                check_fits(driver, what, touch)
        finally:
            driver.quit()


def check_changes(url, profile):
    driver = start(profile, "--force-device-scale-factor=3")
    try:
        load(driver, url, 390, 844, 3, True)
        check_refits(driver, "the phone turned", lambda: emulate(driver, 844, 390, 3, True), True)
        check_refits(driver, "the phone turned back", lambda: emulate(driver, 390, 844, 3, True), True)
    finally:
        driver.quit()
    driver = start(profile, "--force-device-scale-factor=1.25", "--window-size=1366,850")
    try:
        driver.get(url)
        wait_for("the game's caption", lambda: GAME_TITLE.match(driver.title), timeout=30)
        check_refits(driver, "zoomed to 110 %", lambda: key_chord(driver, "=", "Equal", 187), False)
        check_refits(driver, "zoomed to 125 %", lambda: key_chord(driver, "=", "Equal", 187), False)
        check_refits(driver, "zoomed back", lambda: key_chord(driver, "0", "Digit0", 48), False)
        check_refits(driver, "the window narrowed", lambda: emulate(driver, 640, 720, 1.25), False)
        check_refits(driver, "the window widened", lambda: emulate(driver, 1366, 768, 1.25), False)
    finally:
        driver.quit()
    # Two screens side by side, the second twice as dense: the window keeps
    # its size in device pixels as it moves.
    driver = start(profile, "--screen-info={0,0 1600x1000 devicePixelRatio=1}"
                   "{1600,0 3200x2000 devicePixelRatio=2}", "--window-size=1366,850")
    try:
        driver.get(url)
        wait_for("the game's caption", lambda: GAME_TITLE.match(driver.title), timeout=30)
        check_refits(driver, "moved to a screen at 2", lambda: move_window(driver, 1700), False)
        check_refits(driver, "moved back to a screen at 1", lambda: move_window(driver, 100), False)
    finally:
        driver.quit()


def main():
    folder = sys.argv[1]
    check(os.path.isfile(os.path.join(folder, "sw.js")), "no sw.js in %s: run make web" % folder)
    server, port = serve(folder)
    url = "http://127.0.0.1:%d/" % port
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    try:
        check_screens(url, profile)
        check_changes(url, profile)
        print("fit test passed: %d screens, turned, zoomed, resized and moved" % len(SCREENS))
    finally:
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    run_main(main)
