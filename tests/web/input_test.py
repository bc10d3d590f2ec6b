# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page's controls when the browser misbehaves, in headless Chromium: a
gamepad list that cannot be read, a pad that goes while buttons are held, a
pointerdown for a pointer that is not down, and storms of events past the
10,000 that SDL's queue keeps between two of the game's frames."""

import os
import re

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from built_files import hashed_names

UP, N = 38, 78

# The errors no listener caught, from the document's start.
UNCAUGHT_JS = """
window.uncaught = [];
window.addEventListener('error', e => window.uncaught.push(String(e.message)));
"""


@pytest.fixture
def page(game):
    """The game's page, the key events that reach its board and its uncaught errors watched."""
    page = game(scripts=[UNCAUGHT_JS])
    page.record_board_keys()
    return page


def errors(page):
    return [e["message"] for e in page.errors()]


def test_gamepad_is_read_again_after_a_read_fails(page):
    page.stub_gamepad(failures=5)
    page.wait("the failing reads", lambda: page.js("return window.padFailures") == 0)
    page.set_pad_button(12, True)
    assert page.keys_sent_within("the d-pad's press", 1) == ["keydown %d" % UP]
    logged = [e for e in errors(page) if "gamepads could not be read" in e]
    assert len(logged) == 1, "the failed reads logged as %s" % errors(page)
    assert page.js("return window.uncaught") == []


# Up and Start held, then the pad goes: told by the browser's event (the
# releases come with it), or only by its leaving the list (with the next read).
@pytest.mark.parametrize("how", ["disconnected", "vanished"])
def test_gamepad_that_goes_releases_what_it_held(page, how):
    page.stub_gamepad()
    page.set_pad_button(12, True)
    page.set_pad_button(9, True)
    assert sorted(page.keys_sent_within("the held buttons", 2)) == ["keydown %d" % UP,
                                                                    "keydown %d" % N]
    released = ["keyup %d" % UP, "keyup %d" % N]
    if how == "disconnected":
        assert page.js("""
            window.padList = [null];
            const gone = new Event('gamepaddisconnected');
            Object.defineProperty(gone, 'gamepad', {value: window.pad});
            window.dispatchEvent(gone);
            return window.sentKeys.splice(0);""") == released
    else:
        page.js("window.padList = [];")
        assert page.keys_sent_within("the releases", 2) == released
    # Released once: the reads that follow send nothing more.
    reads = page.js("return window.padReads")
    page.wait("more reads of the pads", lambda: page.js("return window.padReads") >= reads + 3)
    assert page.sent_keys() == []


def test_pointerdown_for_a_pointer_not_down_presses_nothing(page):
    page.driver.find_element(By.ID, "show-touch").click()
    up = page.driver.find_element(By.CSS_SELECTOR, "#controls [aria-label='Up']")
    page.wait("the touch controls", up.is_displayed)
    page.js("""arguments[0].dispatchEvent(new PointerEvent('pointerdown', {
        pointerId: 4242, pointerType: 'touch', isPrimary: true, bubbles: true,
        cancelable: true}));""", up)
    assert page.js("return window.uncaught") == []
    assert page.sent_keys() == []
    # The button is not left held: a real press and release still are the key's.
    ActionChains(page.driver).click(up).perform()
    assert page.keys_sent_within("the click's keys", 2) == ["keydown %d" % UP, "keyup %d" % UP]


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


def storm_lines(page):
    """Each storm's lines, the probe's values left out."""
    return [[re.sub(r"^FPS = .*", "FPS = ", line)
             for line in page.driver.execute_async_script(STORM_JS, steps)]
            for _, steps, _, _ in STORMS]


@pytest.fixture
def without_dropping(changed_copy):
    """A copy of the built folder whose game leaves SDL's queue as it is."""
    folder = changed_copy
    path = os.path.join(folder, hashed_names(folder)["pipstorm.js"])
    with open(path, encoding="utf-8") as f:
        glue = f.read()
    # The call ends a function's body, after a statement or in a sequence.
    call = re.compile(r"[;,]boundSdlQueue\(\)\}")
    assert len(call.findall(glue)) == 1, "no call of boundSdlQueue in the game's script"
    with open(path, "w", encoding="utf-8") as f:
        f.write(call.sub("}", glue))
    return folder


def test_storms_past_the_queue_reach_the_game_as_sdl_lets_them(game, serve, web_dir,
                                                                 without_dropping):
    # The line comes as the task that dropped events ends; the probe's as the
    # next frame takes them.
    expected = [queue_full_line(full) + ["FPS = "] * probes for _, _, probes, full in STORMS]
    for folder in (without_dropping, web_dir):
        seen = storm_lines(game(url=serve(folder).url))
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


def test_events_past_the_queue_cost_no_more_than_those_it_keeps(page):
    def cost(count):
        return page.driver.execute_async_script(ARROWS_JS, count)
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
