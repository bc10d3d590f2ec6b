# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page's controls when the browser misbehaves, in headless Chromium: a
gamepad list that cannot be read, a pad that goes while buttons are held, a
pointerdown for a pointer that is not down, and storms of events past the
10,000 that SDL's queue keeps between two of the game's frames.

Run with pytest; PIPSTORM_WEB_DIR names the built folder (build/web)."""

import os
import re
import shutil
import sys

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.wait import WebDriverWait

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from built_files import hashed_names  # noqa: E402
from headless_chromium import serve, start_chromium, stop  # noqa: E402

# Generous: the machine may be many times slower than an idle one.
WAIT_S = 60
GAME_TITLE = re.compile(r"^Pipstorm - Score: \d+ - Time: \d+:\d+$")
UP, N = 38, 78

# The key events that reach the board, and the errors no listener caught.
WATCH_JS = """
window.sentKeys = [];
for (const type of ['keydown', 'keyup']) {
  window.addEventListener(type, e => {
    if (e.target.id === 'screen') window.sentKeys.push(type + ' ' + e.keyCode);
  }, true);
}
window.uncaught = [];
window.addEventListener('error', e => window.uncaught.push(String(e.message)));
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


class Game:
    """The game's page in a Chromium of its own, its keys and errors watched."""

    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, what, predicate):
        return WebDriverWait(self.driver, WAIT_S, poll_frequency=0.02).until(
            lambda _: predicate(), "timed out waiting for " + what)

    def sent_keys(self):
        """The key events that reached the board since the last call."""
        return self.js("const keys = window.sentKeys; window.sentKeys = []; return keys")

    def keys_sent_within(self, what, count):
        """Waits for `count` more key events on the board, and returns them."""
        keys = []
        self.wait(what, lambda: keys.extend(self.sent_keys()) or len(keys) >= count)
        return keys

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


@pytest.fixture(scope="session")
def web_dir():
    folder = os.environ.get("PIPSTORM_WEB_DIR", os.path.join(ROOT, "build", "web"))
    if not os.path.isfile(os.path.join(folder, "sw.js")):
        pytest.fail("no sw.js in %s: run make web" % folder)
    return folder


@pytest.fixture
def open_game(tmp_path):
    """open_game(folder): that folder served, and the game's page in a fresh
    Chromium once its caption shows. Both end with the test."""
    servers, drivers = [], []

    def start(folder):
        server, port = serve(folder)
        servers.append(server)
        driver = start_chromium(str(tmp_path / ("chromium-%d" % len(drivers))),
                                "--window-size=900,700")
        drivers.append(driver)
        driver.set_script_timeout(WAIT_S)
        driver.get("http://127.0.0.1:%d/" % port)
        game = Game(driver)
        game.wait("the game's caption", lambda: GAME_TITLE.match(driver.title))
        game.js(WATCH_JS)
        return game
    yield start
    for driver in drivers:
        driver.quit()
    for server in servers:
        stop(server)


@pytest.fixture
def game(open_game, web_dir):
    return open_game(web_dir)


def press(game, button, pressed):
    game.js("window.pad.buttons[arguments[0]] = {pressed: arguments[1], value: +arguments[1]}",
            button, pressed)


def test_gamepad_is_read_again_after_a_read_fails(game):
    game.js(GAMEPAD_JS + "window.padFailures = 5;")
    game.wait("the failing reads", lambda: game.js("return window.padFailures") == 0)
    press(game, 12, True)
    assert game.keys_sent_within("the d-pad's press", 1) == ["keydown %d" % UP]
    errors = [e for e in game.console_errors() if "gamepads could not be read" in e]
    assert len(errors) == 1, "the failed reads logged as %s" % game.console_errors()
    assert game.js("return window.uncaught") == []


# Up and Start held, then the pad goes: told by the browser's event (the
# releases come with it), or only by its leaving the list (with the next read).
@pytest.mark.parametrize("how", ["disconnected", "vanished"])
def test_gamepad_that_goes_releases_what_it_held(game, how):
    game.js(GAMEPAD_JS)
    press(game, 12, True)
    press(game, 9, True)
    assert sorted(game.keys_sent_within("the held buttons", 2)) == ["keydown %d" % UP,
                                                                    "keydown %d" % N]
    released = ["keyup %d" % UP, "keyup %d" % N]
    if how == "disconnected":
        assert game.js("""
            window.padList = [null];
            const gone = new Event('gamepaddisconnected');
            Object.defineProperty(gone, 'gamepad', {value: window.pad});
            window.dispatchEvent(gone);
            return window.sentKeys.splice(0);""") == released
    else:
        game.js("window.padList = [];")
        assert game.keys_sent_within("the releases", 2) == released
    # Released once: the reads that follow send nothing more.
    reads = game.js("return window.padReads")
    game.wait("more reads of the pads", lambda: game.js("return window.padReads") >= reads + 3)
    assert game.sent_keys() == []


def test_pointerdown_for_a_pointer_not_down_presses_nothing(game):
    game.driver.find_element(By.ID, "show-touch").click()
    up = game.driver.find_element(By.CSS_SELECTOR, "#controls [aria-label='Up']")
    game.wait("the touch controls", up.is_displayed)
    game.js("""arguments[0].dispatchEvent(new PointerEvent('pointerdown', {
        pointerId: 4242, pointerType: 'touch', isPrimary: true, bubbles: true,
        cancelable: true}));""", up)
    assert game.js("return window.uncaught") == []
    assert game.sent_keys() == []
    # The button is not left held: a real press and release still are the key's.
    ActionChains(game.driver).click(up).perform()
    assert game.keys_sent_within("the click's keys", 2) == ["keydown %d" % UP, "keyup %d" % UP]


# Events sent to the board in one task, from an empty queue: each step is
# (count, [(event type, key code or mouse button)...]), its events sent count
# times over. A key event SDL keeps is one in its queue, a keypress none, a
# mousedown on the board two (a finger and the button), a mouseup two while
# SDL counts the button as down, else none.
STORM_JS = """
const [steps, done] = arguments;
const canvas = document.getElementById('screen');
const lines = [];
const watch = new MutationObserver(records => {
  for (const record of records) {
    for (const node of record.addedNodes) lines.push(node.textContent.replace(/\\n$/, ''));
  }
});
watch.observe(document.getElementById('log'), {childList: true});
const send = (type, value) => {
  if (type.startsWith('mouse')) {
    canvas.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, button: value}));
  } else {
    const event = new KeyboardEvent(type, {bubbles: true, cancelable: true});
    Object.defineProperty(event, 'keyCode', {value});
    canvas.dispatchEvent(event);
  }
};
// Just after the game's frame has drained the queue; the lines are those of
// the task and of the frame that takes its events.
requestAnimationFrame(() => {
  for (const [count, events] of steps) {
    for (let i = 0; i < count; i++) {
      for (const [type, value] of events) send(type, value);
    }
  }
  requestAnimationFrame(() => requestAnimationFrame(() => {
    watch.disconnect();
    done(lines);
  }));
});
"""

ARROW_UP = [("keyup", 37)]  # acts on neither edge
F_PRESS = [("keydown", 70), ("keyup", 70)]
CLICK = [("mousedown", 0), ("mouseup", 0)]

# Each storm, and the probe's lines and the times SDL says its queue is full
# (once for each event that finds 10,000 or more in it, its own included).
STORMS = [
    ("the 10,000th kept, later ones dropped",
     [(9998, ARROW_UP), (2, F_PRESS)], 1, 3),
    # A mousedown dropped still leaves the button down for SDL: the next
    # frame's mouseup queues two events, and the F released at 10,001 is lost.
    ("a button pressed into a full queue",
     [(10000, ARROW_UP), (1, [("mousedown", 0)])], 0, 2),
    ("and released after it",
     [(1, [("mouseup", 0)]), (9997, ARROW_UP), (1, F_PRESS)], 0, 2),
    ("the probe's release in a frame of its own", [(1, [("keyup", 70)])], 1, 0),
    ("clicks and keypresses fill the queue as SDL counts them",
     [(2499, CLICK), (1, [("keypress", 70)] + F_PRESS),
      (1, [("mousedown", 0), ("keydown", 70), ("keypress", 70), ("mouseup", 0), ("keyup", 70)])],
     1, 5),
]


def queue_full_line(times):
    line = "SDL event queue full, dropping events"
    return [] if times == 0 else [line] if times == 1 else ["%s (%d times)" % (line, times)]


def storm_lines(game):
    """Each storm's lines, the probe's values left out."""
    game.driver.set_script_timeout(WAIT_S)
    return [[re.sub(r"^FPS = .*", "FPS = ", line)
             for line in game.driver.execute_async_script(STORM_JS, steps)]
            for _, steps, _, _ in STORMS]


@pytest.fixture
def without_dropping(tmp_path, web_dir):
    """A copy of the built folder whose game leaves SDL's queue as it is."""
    folder = str(tmp_path / "web")
    shutil.copytree(web_dir, folder)
    path = os.path.join(folder, hashed_names(folder)["pipstorm.js"])
    with open(path, encoding="utf-8") as f:
        glue = f.read()
    # The call ends a function's body, after a statement or in a sequence.
    call = re.compile(r"[;,]boundSdlQueue\(\)\}")
    assert len(call.findall(glue)) == 1, "no call of boundSdlQueue in the game's script"
    with open(path, "w", encoding="utf-8") as f:
        f.write(call.sub("}", glue))
    return folder


def test_storms_past_the_queue_reach_the_game_as_sdl_lets_them(open_game, web_dir,
                                                                 without_dropping):
    # The line comes as the task that dropped events ends; the probe's as the
    # next frame takes them.
    expected = [queue_full_line(full) + ["FPS = "] * probes for _, _, probes, full in STORMS]
    for folder in (without_dropping, web_dir):
        seen = storm_lines(open_game(folder))
        for (name, _, _, _), lines, wanted in zip(STORMS, seen, expected):
            assert lines == wanted, "%s, in %s" % (name, folder)


# A storm of arrows (which prints nothing) in one task: the time of the task
# and of the game's frame that takes its events. Each size is timed a few
# times and the fastest counts, so that a busy machine slows neither into a
# false ratio.
ARROWS_JS = """
const [count, done] = arguments;
const canvas = document.getElementById('screen');
requestAnimationFrame(() => {
  const start = performance.now();
  for (let i = 0; i < count / 2; i++) {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {bubbles: true, cancelable: true});
      Object.defineProperty(event, 'keyCode', {value: 37});
      canvas.dispatchEvent(event);
    }
  }
  const sent = performance.now();
  requestAnimationFrame(frame => done(performance.now() - Math.max(frame, sent) + sent - start));
});
"""


def test_events_past_the_queue_cost_no_more_than_those_it_keeps(game):
    def cost(count):
        return game.driver.execute_async_script(ARROWS_JS, count)
    cost(2000)  # the code warmed up
    # 10,000 arrows all reach the queue; of 30,000, the 20,000 after are
    # dropped. Were a dropped one to cost what a kept one does, 30,000
    # would cost 3 times what 10,000 do.
    times = {3000: [], 10000: [], 30000: []}
    for _ in range(5):
        for count in times:
            times[count].append(cost(count))
        small, kept, large = (min(times[count]) for count in times)
        if large <= 4 * kept:
            break
    print("arrows: 3,000 in %.0f ms, 10,000 in %.0f ms, 30,000 in %.0f ms (%.1f and %.1f times)"
          % (small, kept, large, large / small, large / kept))
    assert large <= 4 * kept, "30,000 arrows cost %.1f times what 10,000 cost: %s" % (
        large / kept, times)
