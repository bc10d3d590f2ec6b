# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The game's page in a test's Chromium, as the tests read and drive it: its
frames and captions watched from the document's start, its clock sped up
when a test asks, and waits on what the page shows.

Waits are wall-clock and generous: the machine may be ten times slower than
an idle one. What the game must do within a given time is measured in its
own time (the page's performance.now(), which is the game's clock while the
page is shown) instead."""

import base64
import re

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

WAIT_S = 60
# A failure is said on the board's place within this much of the page's time.
FAILURE_WITHIN_MS = 10000

GAME_TITLE = re.compile(r"^Pipstorm - Score: (\d+) - Time: (\d+):(\d+)$")
# A game only a few seconds old, with no score yet.
FRESH_GAME = re.compile(r"^Pipstorm - Score: 0 - Time: (3:0|2:5\d)$")
GAME_OVER = "Game Over - N for New Game"
# A phone's screen: CSS pixels across and down, device pixels to each.
PHONE = (390, 844, 3.0)
# The screens a new player comes with: (what, CSS width, height, device
# pixels to each, touch).
FIRST_SCREENS = [
    ("desktop 1280x800", 1280, 800, 1, False),
    ("desktop 1366x768 at 1.25", 1366, 768, 1.25, False),
    ("desktop 1920x1080 at 1.5", 1920, 1080, 1.5, False),
    ("phone 390x844 at 3", 390, 844, 3, True),
    ("phone 360x640 at 2", 360, 640, 2, True),
    ("phone 320x568 at 2", 320, 568, 2, True),
]

# The page's clocks, performance.now() and Date.now(), from one source that
# runs `speed` times as fast as the real one, so that a three-minute game can
# end in seconds. pageClock.run(speed, forMs) changes the pace from now on,
# for forMs of page time and then at the real pace again; wallStepMs steps
# the wall clock alone, as a user setting the system's clock does.
CLOCK_JS = """
(() => {
  const realNow = performance.now.bind(performance);
  const realStart = realNow();
  const dateStart = Date.now();
  let fromReal = realStart;
  let fromPage = realStart;
  let speed = %r;
  let fastMs = Infinity;
  const now = () => {
    const real = realNow() - fromReal;
    const fast = Math.min(real * speed, fastMs);
    return fromPage + fast + (real - fast / speed);
  };
  window.pageClock = {
    wallStepMs: 0,
    run(newSpeed, forMs = Infinity) {
      fromPage = now();
      fromReal = realNow();
      speed = newSpeed;
      fastMs = forMs;
    },
  };
  performance.now = now;
  Date.now = () => Math.floor(dateStart + now() - realStart) + window.pageClock.wallStepMs;
})();
"""

# The game's frames from the document's start: SDL sets the page's title on
# every frame, also to the same text. Counted, with the page time of the
# last; each caption kept as it changes (a sped-up clock passes one in
# milliseconds, too fast to be caught by polling the title); and when the
# page was hidden and shown, with the last frame's time and caption then.
WATCH_JS = """
window.gameWatch = {frames: 0, frameAt: null, captions: [], visibility: []};
new MutationObserver(records => {
  const title = document.querySelector('title');
  if (title === null || !records.some(r => r.target === title || r.target.parentNode === title)) {
    return;
  }
  const watch = window.gameWatch;
  watch.frames++;
  watch.frameAt = performance.now();
  if (watch.captions[watch.captions.length - 1] !== document.title) {
    watch.captions.push(document.title);
  }
}).observe(document, {childList: true, characterData: true, subtree: true});
document.addEventListener('visibilitychange', () => window.gameWatch.visibility.push({
  state: document.visibilityState, at: performance.now(), frameAt: window.gameWatch.frameAt,
  caption: document.title}));
"""

PIXELS_JS = """
const c = document.getElementById('screen');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let s = '';
for (let i = 0; i < d.length; i += 8192) {
  s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
}
return [c.width, c.height, btoa(s)];
"""

# The game's frame count, its last frame's time and the canvas, read at one moment.
DRAWN_JS = PIXELS_JS.replace("return [c.width, c.height, btoa(s)]",
                             "return [gameWatch.frames, gameWatch.frameAt, btoa(s)]")

# The browser's own animation frames: resolves once `frames` have been drawn
# and `ms` of page time have passed, with the game's frames drawn meanwhile.
PAGE_FRAMES_JS = """
const [frames, ms, done] = arguments;
const start = performance.now();
const gameFrames = gameWatch.frames;
let seen = 0;
const step = () => {
  seen++;
  if (seen >= frames && performance.now() - start >= ms) {
    done(gameWatch.frames - gameFrames);
  } else {
    requestAnimationFrame(step);
  }
};
requestAnimationFrame(step);
"""

# The key events that reach the board, where the game listens.
KEY_RECORDER_JS = """
window.sentKeys = [];
for (const type of ['keydown', 'keyup']) {
  window.addEventListener(type, e => {
    if (e.target.id === 'screen') window.sentKeys.push(type + ' ' + e.keyCode);
  }, true);
}
"""

# A standard pad the page reads through navigator.getGamepads(), which lists
# window.padList; while window.padFailures is above 0 the read throws instead.
# The reads are counted in window.padReads.
GAMEPAD_JS = """
window.pad = {index: 0, id: 'stub', mapping: 'standard', connected: true,
              buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
window.padList = [window.pad];
window.padFailures = 0;
window.padReads = 0;
Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => {
  window.padReads++;
  if (window.padFailures > 0) {
    window.padFailures--;
    throw new DOMException('the stub pad cannot be read', 'SecurityError');
  }
  return window.padList;
}});
"""

# Neither a share sheet nor a clipboard that takes the text: Share's last way
# out is its dialog.
NOTHING_TAKES_A_LINK_JS = """
Object.defineProperty(navigator, 'share', {configurable: true, value: undefined});
Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
  writeText: () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')),
}});
"""

# The Content-Security-Policy's violations, recorded from the first script of
# every document, before the page's own.
VIOLATIONS_JS = """
window.violations = [];
document.addEventListener('securitypolicyviolation', e => window.violations.push(
    e.violatedDirective + ' ' + (e.blockedURI || 'inline') + ' at ' + e.sourceFile + ':' +
    e.lineNumber));
"""

# The page time at which the board's place first shows a failure, from the
# first script of every document on.
FAILURE_WATCH_JS = """
window.failureShownAt = null;
new MutationObserver(records => {
  for (const r of records) {
    if (r.target.id === 'failure' && !r.target.hidden && window.failureShownAt === null) {
      window.failureShownAt = performance.now();
    }
  }
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['hidden']});
"""


def wait_until(driver, what, condition, timeout=WAIT_S, ignored=()):
    """Selenium's wait for condition() to give a true value, which it returns."""
    return WebDriverWait(driver, timeout, poll_frequency=0.02, ignored_exceptions=ignored).until(
        lambda _: condition(), "timed out waiting for " + what)


def seconds_in(caption):
    """The seconds left that a game's caption shows, or None."""
    match = GAME_TITLE.match(caption)
    return int(match.group(2)) * 60 + int(match.group(3)) if match else None


def heading_of(caption):
    """What the page's heading shows for a game's caption: its numbers, the
    seconds in two digits."""
    match = GAME_TITLE.match(caption)
    return "Score %s · Time left %s:%02d" % (match.group(1), match.group(2), int(match.group(3)))


def status_text(driver):
    """What the board's place says, as shown."""
    return driver.execute_script(
        "const s = document.getElementById('status');"
        "return getComputedStyle(s).display === 'none' ? '' : s.innerText")


def playing(driver):
    """Whether the game's caption is up and the board's place says nothing."""
    return GAME_TITLE.match(driver.title) and status_text(driver) == ""


def start_card_shown(driver):
    return driver.execute_script("return !document.getElementById('start').hidden")


def start_game(driver):
    """Presses Play on the start card once it is up, as a player starts the
    game; a replay link's page needs none, its game plays at once."""
    wait_until(driver, "the start card or the game",
               lambda: start_card_shown(driver) or GAME_TITLE.match(driver.title))
    if start_card_shown(driver):
        driver.find_element(By.ID, "start-game").click()


def watch_documents(driver, *scripts):
    """The scripts run before the page's own in every document of the tab in front."""
    for script in scripts:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
    return driver


def failure_shown(driver, since_ms=0):
    """What the board's place says once it shows a failure, which must come
    within FAILURE_WITHIN_MS of the page's time from `since_ms`; the page is
    watched by FAILURE_WATCH_JS."""
    text = wait_until(driver, "a failure message", lambda: driver.execute_script(
        "return !document.getElementById('failure').hidden") and status_text(driver))
    shown_at = driver.execute_script("return window.failureShownAt")
    assert shown_at - since_ms <= FAILURE_WITHIN_MS, \
        "the message came %.0f ms of the page's time late: %r" % (shown_at - since_ms, text)
    return text


def severe_console(driver):
    return [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def board_box(driver):
    return driver.execute_script(
        "const r = document.getElementById('screen').getBoundingClientRect();"
        "return [devicePixelRatio, r.left, r.top, r.width, r.height]")


def board_scale(driver):
    """The board's device pixels per game pixel, when that is a whole number
    the same both ways; else 0."""
    ratio, _, _, width, height = board_box(driver)
    k = round(width * ratio / 340)
    return k if abs(width * ratio - 340 * k) < 0.1 and abs(height * ratio - 200 * k) < 0.1 else 0


def visible(driver, selector):
    """Whether the element is shown, inside the viewport, and on top at its
    centre. The viewport's own size, not innerWidth and innerHeight, which are
    rounded to whole CSS pixels: at 2.625 device pixels a CSS pixel, 412 of
    them are 1081.5 device pixels, and the screen's 1082 are 412.19."""
    return driver.execute_script("""
        const e = document.querySelector(arguments[0]);
        const r = e.getBoundingClientRect();
        if (e.offsetParent === null || r.width === 0) return false;
        const inside = r.left >= 0 && r.top >= 0 && r.right <= visualViewport.width &&
            r.bottom <= visualViewport.height;
        return inside && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === e;
    """, selector)


class GamePage:
    """One tab of a Chromium on the game's page, watched from each document's
    start; with `speed`, its clock runs that many times as fast."""

    def __init__(self, driver, speed=None, scripts=()):
        self.driver = driver
        self.speed = speed
        self.scripts = list(scripts)
        self.console = []
        self.clock_script = None
        self.watch_documents()

    def watch_documents(self):
        """The scripts run before the page's own in the tab in front."""
        for script in ([CLOCK_JS % self.speed] if self.speed is not None else []):
            self.clock_script = self.add_script(script)
        for script in [WATCH_JS] + self.scripts:
            self.add_script(script)

    def add_script(self, source):
        return self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": source})["identifier"]

    def next_loads_at(self, speed):
        """The clock's pace for the documents loaded from now on in this tab."""
        if self.clock_script is not None:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": self.clock_script})
        self.speed = speed
        self.clock_script = self.add_script(CLOCK_JS % speed)

    def open(self, url, start=True):
        """Loads `url` and, as a player does, starts the game from its start
        card (a replay link needs none) and waits for its caption; with
        start=False, leaves the card as it comes."""
        self.driver.get(url)
        if start:
            self.start_game()

    def open_tab(self, url):
        """A new tab in front, watched as this one, on `url`."""
        self.driver.switch_to.new_window("tab")
        self.watch_documents()
        self.open(url)

    def reload(self, start=True):
        self.driver.refresh()
        if start:
            self.start_game()

    def start_card_shown(self):
        return start_card_shown(self.driver)

    def start_game(self):
        """Starts the game as a player does, and waits for its caption."""
        start_game(self.driver)
        self.wait_for_play()

    def wait_for_play(self):
        self.wait("the game's caption", lambda: GAME_TITLE.match(self.title()))

    def plays(self):
        """Starts the game as a player does, and waits until it runs: its
        caption is up, the board's place says nothing, it draws frames and
        its clock ticks."""
        start_game(self.driver)
        self.wait("the game", lambda: playing(self.driver))
        first = self.title()
        self.wait_frames(10)
        self.wait("the game's clock to tick", lambda: self.title() != first)

    def wait(self, what, condition, timeout=WAIT_S, ignored=()):
        return wait_until(self.driver, what, condition, timeout, ignored)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def title(self):
        return self.driver.title

    def log(self):
        return self.js("return document.getElementById('log').textContent")

    def focus_board(self):
        self.js("document.getElementById('screen').focus()")

    def read_console(self):
        """What the console has shown since the page was opened."""
        self.console += self.driver.get_log("browser")
        return self.console

    def forget_console(self):
        """What the console has shown so far is not this case's."""
        self.read_console()
        self.console = []

    def errors(self):
        return [e for e in self.read_console() if e["level"] == "SEVERE"]

    def assert_console_clean(self):
        assert not self.errors(), "errors in the console: %s" % self.errors()

    def seconds_left(self):
        return seconds_in(self.title())

    # The clock.

    def set_speed(self, speed, for_ms=None):
        """The page's clock at `speed` times the real pace from now on (for
        for_ms of page time, then at the real pace)."""
        if for_ms is None:
            self.js("pageClock.run(arguments[0])", speed)
        else:
            self.js("pageClock.run(arguments[0], arguments[1])", speed, for_ms)

    def step_wall_clock(self, step_ms):
        self.js("pageClock.wallStepMs = arguments[0]", step_ms)

    def now(self):
        return self.js("return performance.now()")

    # Captions.

    def captions(self):
        """The captions the page has shown, in order, from its start on."""
        return self.js("return gameWatch.captions")

    def caption_mark(self):
        """A mark for began_afresh(): where the captions shown from now on begin."""
        return len(self.captions())

    def began_afresh(self, mark=0):
        """Whether a game began afresh since the mark: a fresh game's caption
        after one that was not of a game (the page's own, Game Over) or that
        had less time left. A game a few seconds old, with no score yet,
        reads like a fresh one: its clock going back up tells them apart."""
        captions = self.captions()[max(0, mark - 1):]
        return any(FRESH_GAME.match(now) and (seconds_in(before) or 0) < seconds_in(now)
                   for before, now in zip(captions, captions[1:]))

    def clock_ran(self, below):
        """Whether the game of this page has shown fewer seconds left than `below`."""
        return any((seconds_in(caption) or 180) < below for caption in self.captions())

    def wait_for_new_game(self, what, mark):
        self.wait(what, lambda: self.began_afresh(mark))

    def played_until(self, seconds_left):
        """Waits until the game's clock shows at most `seconds_left`."""
        self.wait("the game's clock at %d s" % seconds_left,
                  lambda: (self.seconds_left() or 180) <= seconds_left)
        return self.seconds_left()

    # Frames.

    def frames(self):
        """How many frames the game has drawn, and the page time of the last."""
        return self.js("return [gameWatch.frames, gameWatch.frameAt]")

    def last_frame(self):
        """The page time of the game's last frame and the caption it set."""
        return self.js("return [gameWatch.frameAt, document.title]")

    def wait_frames(self, count, ms=0):
        """Waits until the game has drawn `count` more frames, the last at
        least `ms` of page time from now."""
        start, since = self.js("return [gameWatch.frames, performance.now()]")

        def drawn():
            frames, at = self.frames()
            return frames >= start + count and at >= since + ms
        self.wait("%d frames of the game" % count, drawn)

    def drawn(self):
        """The frames' count and the last one's time, and the canvas as frame() gives it."""
        return self.js(DRAWN_JS)

    def frame_after(self, count=2):
        """The time and canvas of a frame once the game has drawn `count` more:
        the first of them takes the keys sent before (a gamepad's, read once a
        frame, the second), and a move shows on the frame that takes it."""
        start = self.frames()[0]

        def drawn():
            frames, at, pixels = self.drawn()
            return frames >= start + count and (at, pixels)
        return self.wait("the game's frames", drawn)

    def page_frames(self, count, ms):
        """Waits until the browser has drawn `count` animation frames and `ms`
        of page time have passed: the page has moved on, whether the game
        draws or not. Returns how many frames the game drew meanwhile."""
        return self.driver.execute_async_script(PAGE_FRAMES_JS, count, ms)

    # The canvas.

    def pixels(self):
        width, height, data = self.js(PIXELS_JS)
        raw = base64.b64decode(data)
        return width, height, [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]

    def frame(self):
        """The canvas's pixels as one opaque value, for telling frames apart."""
        return self.js(PIXELS_JS)[2]

    # Keys.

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

    def tap(self, *keys, pause=0.02):
        """Each key pressed and let go, as a player taps it."""
        chain = ActionChains(self.driver)
        for key in keys:
            chain.key_down(key).pause(pause).key_up(key)
        chain.perform()

    def new_game(self):
        self.tap("n")

    def record_board_keys(self):
        self.js(KEY_RECORDER_JS)

    def sent_keys(self):
        """The key events that reached the board since the last call."""
        return self.js("const keys = window.sentKeys; window.sentKeys = []; return keys")

    def keys_sent_within(self, what, count):
        """Waits for `count` more key events on the board, and returns them."""
        keys = []
        self.wait(what, lambda: keys.extend(self.sent_keys()) or len(keys) >= count)
        return keys

    # A gamepad.

    def stub_gamepad(self, failures=0):
        """GAMEPAD_JS's pad, connected, its buttons all up; the first
        `failures` reads of the pads throw."""
        self.js(GAMEPAD_JS + "window.padFailures = arguments[0];", failures)

    def set_pad_button(self, index, pressed):
        self.js("window.pad.buttons[arguments[0]] = {pressed: arguments[1], value: +arguments[1]}",
                index, pressed)

