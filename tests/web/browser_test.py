#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition in headless Chromium, as a player sees it: serve the built
folder on a free port of 127.0.0.1, load the page, read its title, canvas
pixels and log, and play: with the keyboard in a desktop window, or by touch
and gamepad on an emulated phone.

Usage: browser_test.py WEB_DIR desktop|phone
"""

import base64
import contextlib
import itertools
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
from headless_chromium import (centre_of, serve, start_chromium, stop,  # noqa: E402
                               tap_element, touch_points, touch_stroke)
# One Failure for every browser test, so that a case runner catches what any helper raises.
from page_session import Failure, check, run_main, wait_for  # noqa: E402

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

# The game's frames, counted where it sets the page's title (every frame,
# also when the text stays the same): how many it has drawn since the count
# began and when the last one was drawn, by performance.now(), which is the
# game's clock while the page is visible.
FRAMES_JS = """
if (!window.gameFrames) {
    window.gameFrames = {count: 0, time: null};
    new MutationObserver(() => {
        window.gameFrames.count++;
        window.gameFrames.time = performance.now();
    }).observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});
}
return [window.gameFrames.count, window.gameFrames.time];
"""

# The last frame's count and time, and the canvas it left, read at one moment.
DRAWN_JS = FRAMES_JS.replace("return [", "const drawn = [") + PIXELS_JS.replace(
    "return [c.width, c.height, btoa(s)]", "return drawn.concat([btoa(s)])")

# Longer than the drawing of any die can stand still while it rises (165 ms
# of game time between steps) or sinks (438 ms): frames this far apart differ
# while any die moves.
STILL_MS = 500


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

    def frame(self):
        """The canvas's pixels as one opaque value, for telling frames apart."""
        return self.js(PIXELS_JS)[2]

    def frames(self):
        """How many frames the game has drawn since the first call, and the
        time of the last (None before the first)."""
        return self.js(FRAMES_JS)

    def drawn(self):
        """The frames' count and time, and the canvas as frame() gives it."""
        return self.js(DRAWN_JS)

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


def two_seconds_played(page):
    """Waits until the game has run two seconds; returns its seconds left."""
    wait_for("two seconds of play", lambda: (page.seconds_left() or 180) <= 178)
    return page.seconds_left()


def wait_for_new_game(page, what, before):
    """A fresh caption whose clock is back up from `before`: a game only a few
    seconds old, with no score yet, reads like a fresh one too."""
    wait_for(what, lambda: FRESH_GAME.match(page.title()) and page.seconds_left() > before,
             timeout=5)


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
    # Shown with sharp pixels, each a whole number of device pixels across
    # (fit_test.py checks that on the screen itself).
    check(board_scale(page) >= 1, "canvas shown at %s" % board_box(page))
    rendering = page.js("return getComputedStyle(document.getElementById('screen')).imageRendering")
    check(rendering == "pixelated", "image-rendering is " + rendering)


def board_box(page):
    return page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                   "return [devicePixelRatio, r.left, r.top, r.width, r.height]")


def board_scale(page):
    """The board's device pixels per game pixel, when that is a whole number
    the same both ways; else 0."""
    ratio, _, _, width, height = board_box(page)
    k = round(width * ratio / 340)
    return k if abs(width * ratio - 340 * k) < 0.1 and abs(height * ratio - 200 * k) < 0.1 else 0


def wait_frames(page, count):
    """Waits until the game has drawn `count` more frames."""
    start = page.frames()[0]
    wait_for("the game's frames", lambda: page.frames()[0] >= start + count)


def frame_after(page, count=2):
    """The time and canvas of a frame once the game has drawn `count` more:
    the first of them takes the keys sent before (a gamepad's, read once a
    frame, the second), and a move shows on the frame that takes it."""
    start = page.frames()[0]

    def drawn():
        frames, at, pixels = page.drawn()
        return frames >= start + count and (at, pixels)
    return wait_for("the game's frames", drawn)


def stands_still(page, frame):
    """Whether the board still shows `frame`, seen before, once the game has
    drawn a frame STILL_MS of its clock after the next one: then no die is
    rising or sinking."""
    since, _ = frame_after(page, 1)

    def later():
        _, at, pixels = page.drawn()
        return at >= since + STILL_MS and [pixels]
    return wait_for("the game's frames", later)[0] == frame


def still_frame(page, timeout=10):
    """The canvas once the board stands still: no die rising or sinking."""
    def still():
        _, before = frame_after(page, 1)
        return stands_still(page, before) and before
    return wait_for("the board to stand still", still, timeout=timeout)


def still_board(page):
    """The canvas once the board stands still. After a match it may not for
    long (its group sinks for 8 s, then dice rise one after another until the
    board holds 24 again), so where it does not within a die's rise, a new
    game: its dice all rest."""
    try:
        return still_frame(page, timeout=4)
    except Failure:
        page.keys(("down", "n"), ("up", "n"))
        return still_frame(page)


def moves_seen(page, actions, what):
    """Runs each (name, action) in turn, on a board that stands still, for
    three rounds, and returns the names whose action changed the board."""
    moved = set()
    for name, action in actions * 3:
        if name in moved:
            continue
        before = still_board(page)
        action()
        if frame_after(page)[1] != before:
            moved.add(name)
    check(len(moved) >= 2, "%s did not change the board (%d of 4 did)" % (what, len(moved)))
    check(page.js("return [window.scrollX, window.scrollY]") == [0, 0],
          "the page scrolled after " + what)
    return moved


def check_arrows(page):
    check(page.js("return document.documentElement.scrollHeight > window.innerHeight"),
          "the page is too short to scroll at all")
    moves_seen(page, [(key, lambda key=key: page.keys(("down", key), 0.05, ("up", key)))
                      for key in (Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_LEFT,
                                  Keys.ARROW_UP)], "the arrow keys")


ARROW_CODES = {"ArrowRight": 39, "ArrowDown": 40, "ArrowLeft": 37, "ArrowUp": 38}


def cdp_key(page, kind, key, repeat=False):
    """A key event as the keyboard makes it, auto-repeat flag included."""
    page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": kind, "key": key, "code": key, "autoRepeat": repeat,
        "windowsVirtualKeyCode": ARROW_CODES[key], "nativeVirtualKeyCode": ARROW_CODES[key]})


def check_held_arrow_moves_once(page):
    # Held down, a key repeats its press in the browser; the game must take
    # only the first, as on the desktop. A try counts where the board stood
    # still before the press and through the repeats (a die that rises or
    # sinks moves it too), and a fresh press from the same place then moves
    # the figure: a repeat taken would have moved it as well. Dice rise now
    # and then, so it may take a few tries.
    page.keys(("down", "n"), ("up", "n"))
    deadline = time.monotonic() + 60
    for key in itertools.cycle(ARROW_CODES):
        check(time.monotonic() < deadline, "no arrow could show that a held key moves once")
        before = still_board(page)
        cdp_key(page, "keyDown", key)
        _, pressed = frame_after(page)
        if pressed == before:
            cdp_key(page, "keyUp", key)
            continue  # blocked that way
        for _ in range(4):
            cdp_key(page, "keyDown", key, repeat=True)
        _, held = frame_after(page)
        settled = stands_still(page, held)
        cdp_key(page, "keyUp", key)
        if not settled:
            continue  # a die began to rise or sink
        check(held == pressed, "a held %s moved more than once" % key)
        cdp_key(page, "keyDown", key)
        cdp_key(page, "keyUp", key)
        if frame_after(page)[1] != held:
            check(page.js("return [window.scrollX, window.scrollY]") == [0, 0],
                  "the repeats scrolled the page")
            return


def visible(page, selector):
    """Whether the element is shown, inside the viewport, and on top at its
    centre. The viewport's own size, not innerWidth and innerHeight, which are
    rounded to whole CSS pixels: at 2.625 device pixels a CSS pixel, 412 of
    them are 1081.5 device pixels, and the screen's 1082 are 412.19."""
    return page.js("""
        const e = document.querySelector(arguments[0]);
        const r = e.getBoundingClientRect();
        if (e.offsetParent === null || r.width === 0) return false;
        const inside = r.left >= 0 && r.top >= 0 && r.right <= visualViewport.width &&
            r.bottom <= visualViewport.height;
        return inside && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === e;
    """, selector)


def check_touch_controls_on_asking(page):
    check(not visible(page, "#controls"), "touch controls shown on the desktop")
    page.driver.find_element(By.ID, "show-touch").click()
    check(page.js("return document.getElementById('controls').offsetParent !== null"),
          "the toggle does not show the touch controls")
    page.driver.find_element(By.ID, "show-touch").click()
    check(not visible(page, "#controls"), "the toggle does not hide the touch controls")
    page.js("document.getElementById('screen').focus()")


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
        before = two_seconds_played(page)
        if edge == "up":
            page.keys(("down", key), 0.3)
            wait_frames(page, 2)  # the frame that took the press, and its caption
            check((page.seconds_left() or 180) <= before, "R restarted on its press")
        page.keys((edge, key))
        wait_for_new_game(page, "a new game after " + key, before)


def check_quit(page):
    page.keys(("down", Keys.ESCAPE), 0.3)
    wait_frames(page, 2)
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


PHONE = (390, 844, 3.0)
DIRECTIONS = ("Right", "Down", "Left", "Up")


def check_phone_layout(page):
    width = page.js("return innerWidth")
    check(width == PHONE[0], "the page is %d px wide, not the phone's %d" % (width, PHONE[0]))
    check(page.js("return document.documentElement.scrollWidth") <= width, "the page scrolls sideways")
    # 340 CSS pixels, three device pixels to a game pixel: 1020 of the 1170.
    check(board_scale(page) == 3, "the board is not at three device pixels a pixel: %s" % board_box(page))
    check(visible(page, "#screen"), "the board is not all on the screen")
    check(page.js("return getComputedStyle(document.getElementById('play')).touchAction") == "none",
          "the play area can be panned or zoomed")
    for label in DIRECTIONS + ("New game",):
        selector = "#controls [aria-label='%s']" % label if label in DIRECTIONS else "#new-game"
        check(visible(page, selector), label + " control not visible")
        size = page.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.width, r.height]", selector)
        check(min(size) >= 48, "%s control is only %sx%s px" % (label, size[0], size[1]))


KEY_RECORDER_JS = """
window.sentKeys = [];
for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, e => {
        if (e.target.id === 'screen') window.sentKeys.push(type + ' ' + e.keyCode);
    }, true);
}
"""


def sent_keys(page):
    """The key events that reached the canvas since the last call."""
    return page.js("const keys = window.sentKeys; window.sentKeys = []; return keys")


def check_touch_play(page):
    page.js(KEY_RECORDER_JS)
    # Each control is its key: pressed with the finger down, released with it up.
    codes = {"Right": 39, "Down": 40, "Left": 37, "Up": 38}
    for label, code in codes.items():
        touch_points(page.driver, "touchStart", [centre_of(page.driver, "[aria-label='%s']" % label)])
        time.sleep(0.3)
        check(sent_keys(page) == ["keydown %d" % code], label + " held is not one press")
        touch_points(page.driver, "touchEnd", [])
        check(sent_keys(page) == ["keyup %d" % code], label + " let go is not a release")
    tap_element(page.driver, "#new-game")
    check(sent_keys(page) == ["keydown 78", "keyup 78"], "New game is not N")
    # A swipe is the arrow of its diagonal; a tap, or a stroke too short, is nothing.
    x, y = centre_of(page.driver, "#screen")
    for dx, dy, code in ((40, 40, 39), (-40, 40, 40), (-40, -40, 37), (40, -40, 38),
                         (30, 5, 39), (0, -30, 38)):
        touch_stroke(page.driver, x, y, dx, dy)
        check(sent_keys(page) == ["keydown %d" % code, "keyup %d" % code],
              "a swipe by (%d, %d) is not key %d" % (dx, dy, code))
    for dx, dy in ((0, 0), (10, 10), (-15, 12)):
        touch_stroke(page.driver, x, y, dx, dy)
        check(sent_keys(page) == [], "a stroke of (%d, %d) pressed a key" % (dx, dy))

    # And they reach the game: a new game's board stands still for its first
    # seconds, so a change right after a tap is the tap's.
    tap_element(page.driver, "#new-game")
    moves_seen(page, [(label, lambda label=label: tap_element(page.driver, "[aria-label='%s']" % label))
                      for label in DIRECTIONS], "taps on the direction controls")
    moves_seen(page, [(dx, lambda dx=dx, dy=dy: touch_stroke(page.driver, x, y, dx, dy))
                      for dx, dy in ((40, 40), (-40, 40), (-40, -40), (40, -40))],
               "swipes on the board")
    before = two_seconds_played(page)
    tap_element(page.driver, "#new-game")
    wait_for_new_game(page, "a new game from the control", before)
    check(page.js("return [window.scrollX, window.scrollY]") == [0, 0], "the page scrolled")


GAMEPAD_JS = """
window.pad = {index: 0, id: 'stub', mapping: 'standard', connected: true,
              buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
Object.defineProperty(navigator, 'getGamepads', {value: () => [window.pad], configurable: true});
"""


def pad_button(page, index, pressed):
    page.js("window.pad.buttons[arguments[0]] = {pressed: arguments[1], value: +arguments[1]}",
            index, pressed)
    wait_frames(page, 2)  # the page reads the pad once a frame


def press_pad(page, index):
    pad_button(page, index, True)
    pad_button(page, index, False)


def check_gamepad(page):
    page.js(GAMEPAD_JS)
    sent_keys(page)
    # The d-pad (buttons 12 to 15: up, down, left, right) is the arrows of the
    # same names; Start (9) and A (0) are N. Held, a button is one press.
    for button, code in ((12, 38), (13, 40), (14, 37), (15, 39), (9, 78), (0, 78)):
        pad_button(page, button, True)
        wait_frames(page, 10)  # read as held, frame after frame
        check(sent_keys(page) == ["keydown %d" % code], "pad button %d is not key %d" % (button, code))
        pad_button(page, button, False)
        check(sent_keys(page) == ["keyup %d" % code], "pad button %d let go" % button)
    moves_seen(page, [(button, lambda button=button: press_pad(page, button))
                      for button in (12, 15, 13, 14)], "the gamepad's d-pad")
    before = two_seconds_played(page)
    press_pad(page, 9)
    wait_for_new_game(page, "a new game from Start", before)


@contextlib.contextmanager
def chromium_on(folder, phone=None):
    """`folder` served on a port of its own, and a Chromium on a fresh profile (a
    900 x 700 window, or the emulated `phone`); yields the driver and the page's
    address, and ends both, whatever happened."""
    check(os.path.isfile(os.path.join(folder, "sw.js")), "no sw.js in %s: run make web" % folder)
    server, port = serve(folder)
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    driver = None
    try:
        if phone is None:
            driver = start_chromium(profile, "--window-size=900,700")
        else:
            driver = start_chromium(profile, phone=phone)
        yield driver, "http://127.0.0.1:%d/" % port
    finally:
        if driver is not None:
            driver.quit()
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)


def open_game(driver, url):
    """The page loaded, with its game's caption showing."""
    driver.get(url)
    page = Page(driver)
    wait_for("the game's caption", lambda: GAME_TITLE.match(page.title()), timeout=30)
    return page


def check_console_clean(page):
    errors = [e for e in page.read_console() if e["level"] == "SEVERE"]
    check(not errors, "errors in the console: %s" % errors)


def play_on_desktop(driver, url):
    driver.get(url)
    page = Page(driver)
    check_start(page)
    check_picture(page)
    check_arrows(page)
    check_held_arrow_moves_once(page)
    check_click_focuses(page)
    check_touch_controls_on_asking(page)
    check_probe_and_new_games(page)
    check_quit(page)
    return page


def play_on_phone(driver, url):
    page = open_game(driver, url)
    check_phone_layout(page)
    check_touch_play(page)
    check_gamepad(page)
    return page


def main():
    folder, device = sys.argv[1], sys.argv[2]
    with chromium_on(folder, phone=PHONE if device == "phone" else None) as (driver, url):
        page = (play_on_phone if device == "phone" else play_on_desktop)(driver, url)
        check_console_clean(page)
        print("browser test passed on the %s: %s" % (device, page.title()))


if __name__ == "__main__":
    run_main(main)
